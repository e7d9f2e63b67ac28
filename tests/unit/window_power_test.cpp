// The window and power commands' pure parts: options, the listing, the lock script's path.

#include "commands/power/lock.hpp"
#include "commands/window_tools/window_listing.hpp"
#include "commands/window_tools/window_options.hpp"

#include <gtest/gtest.h>

using namespace devodiz::commands;
using nlohmann::json;

TEST(WindowOptions, ReadQueryAndRegionAsGiven) {
    EXPECT_EQ(window_tools::query_option(json{{"query", " A:b "}}), " A:b ");
    for (const json& args :
         {json(nullptr), json::array({"q"}), json("q"), json{{"query", 1}}, json::object()}) {
        EXPECT_EQ(window_tools::query_option(args), "") << args;
    }
    EXPECT_TRUE(window_tools::region_is_maximize(json::object()));
    EXPECT_TRUE(window_tools::region_is_maximize(json{{"region", 2}}));
    EXPECT_TRUE(window_tools::region_is_maximize(json{{"region", "maximize"}}));
    for (const char* region : {"left", "Maximize", "maximize ", ""}) {
        EXPECT_FALSE(window_tools::region_is_maximize(json{{"region", region}})) << region;
    }
}

TEST(WindowListing, SplitsAtTheFirstColonOfEachLine) {
    EXPECT_EQ(window_tools::window_entries("a: b: c\r\nnone\n\n :\n"),
              json::parse(R"json([{"app_id":"a","title":"b: c"},{"app_id":"","title":""}])json"));
    EXPECT_EQ(window_tools::window_entries(""), json::array());
}

TEST(LockScript, LiesUnderTheLockRoot) {
    EXPECT_EQ(power::lock_script_path(std::nullopt), "../linux/lock.sh");
    EXPECT_EQ(power::lock_script_path("/opt/devodiz"), "/opt/devodiz/linux/lock.sh");
    EXPECT_EQ(power::lock_script_path("rel"), "rel/linux/lock.sh");
    EXPECT_EQ(power::lock_script_path(std::string("/bad\xff")), "../linux/lock.sh");
}
