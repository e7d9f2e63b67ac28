// The pure parts of the display commands: the wlr-randr listing, the layout arithmetic, the
// texts made from numbers and options, and the backlight's values.

#include "commands/device_options.hpp"
#include "commands/display/layout_position.hpp"
#include "commands/display/listing_lines.hpp"
#include "commands/display/number_text.hpp"
#include "commands/display/output_listing.hpp"
#include "commands/display/output_setting_texts.hpp"
#include "commands/display/output_sizes.hpp"
#include "commands/linux_native/login1/backlight_device.hpp"
#include "commands/linux_native/login1/brightness_level.hpp"
#include "text/ascii_case.hpp"
#include "text/white_space.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace devodiz::commands;
using namespace devodiz::commands::display;
using namespace devodiz::commands::linux_native;
using namespace devodiz::commands::linux_native::login1;
using nlohmann::json;

namespace {

constexpr std::string_view k_worked_listing =
    "eDP-1 Built-in panel\n"
    "  Physical size: 294x165 mm\n"
    "  Enabled: yes\n"
    "  Modes:\n"
    "    1920x1080 px, 60.020000 Hz (preferred, current)\n"
    "    1280x720 px, 60.000000 Hz\n"
    "  Position: 0,0\n"
    "HDMI-A-1 External monitor\n"
    "  Enabled: no\n"
    "  Modes:\n"
    "    2560x1440 px, 59.951000 Hz (preferred)";

}  // namespace

TEST(OutputListing, ReadsTheWorkedExample) {
    const std::vector<OutputRecord> expected = {
        {"eDP-1",
         "eDP-1 Built-in panel",
         {"1920x1080 px, 60.020000 Hz (preferred, current)", "1280x720 px, 60.000000 Hz"},
         "1920x1080 px, 60.020000 Hz (preferred, current)"},
        {"HDMI-A-1",
         "HDMI-A-1 External monitor",
         {"2560x1440 px, 59.951000 Hz (preferred)"},
         std::nullopt},
    };
    const auto outputs = parse_output_listing(k_worked_listing);
    EXPECT_EQ(outputs, expected);
    EXPECT_EQ(output_listing_summary(outputs),
              "**Displays** (2 found)\n\n"
              "- **eDP-1** \u2014 Active: 1920x1080 px, 60.020000 Hz (preferred, current)\n"
              "- **HDMI-A-1**\n");
    EXPECT_EQ(output_record_json(outputs[1]).dump(),
              R"({"active_mode":null,"description":"HDMI-A-1 External monitor",)"
              R"x("modes":["2560x1440 px, 59.951000 Hz (preferred)"],"name":"HDMI-A-1"})x");
}

TEST(OutputListing, ClassifiesEdgeLines) {
    struct Case {
        const char* what;
        std::string_view listing;
        std::vector<OutputRecord> expected;
    };
    const Case cases[] = {
        {"mode tests: PX counts, HZ/hz and a capital X do not",
         "A\n  1920x1080 PX\n  1920x1080 HZ\n  1920x1080 hz\n  1920X1080 PX, 60.000000 Hz",
         {{"A", "A", {"1920x1080 PX"}, std::nullopt}}},
        {"a current line that is no mode, then a later current line wins",
         "A\n  Current: something\n  800x600 px (current)\n  Current: later",
         {{"A", "A", {"800x600 px (current)"}, "Current: later"}}},
        {"header with a quoted monitor name, CRLF line ends",
         "HDMI-A-1 \"Dell U2720Q\"  \r\n  Enabled: yes\r\n",
         {{"HDMI-A-1", "HDMI-A-1 \"Dell U2720Q\"", {}, std::nullopt}}},
        {"a tab-indented line opens a record of its own",
         "A\n\tPosition: 0,0",
         {{"A", "A", {}, std::nullopt}, {"Position:", "Position: 0,0", {}, std::nullopt}}},
        {"a line of blanks between outputs changes nothing",
         "A\n   \nB\n\n  640x480 px",
         {{"A", "A", {}, std::nullopt}, {"B", "B", {"640x480 px"}, std::nullopt}}},
        {"detail lines before any header are ignored",
         "  800x600 px (current)\nA",
         {{"A", "A", {}, std::nullopt}}},
        {"empty listing", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_output_listing(c.listing), c.expected) << c.what;
    }
    EXPECT_EQ(output_listing_summary({}), "**Displays** (0 found)\n\n");
}

TEST(ListingLines, SplitsLikeTheListingRules) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(listing_lines(""), Lines{});
    EXPECT_EQ(listing_lines("a\n"), Lines{"a"});
    EXPECT_EQ(listing_lines("a\r\n\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(listing_lines("a\rb\n"), Lines{"a\rb"});
    EXPECT_TRUE(is_header_line("\tx"));
    EXPECT_FALSE(is_header_line(" x"));
    EXPECT_FALSE(is_header_line("\t \u3000"));
    EXPECT_FALSE(is_header_line(""));
}

TEST(OutputSizes, ReadsCurrentModesOnly) {
    EXPECT_EQ(parse_output_sizes(k_worked_listing), (OutputSizes{{"eDP-1", {1920, 1080}}}));
    const OutputSizes sizes = parse_output_sizes(
        "A\n  max 3840x2160 (current)\n"                       // first "x" is in "max": skipped
        "B\n  3840x2160 px (current)\n  1280x720 (current)\n"  // the later line wins
        "C\n  99999999999x10 current\n"                        // out of range: skipped
        "D\n  x1080 current\n");                               // no width: skipped
    EXPECT_EQ(sizes, (OutputSizes{{"B", {1280, 720}}}));
    EXPECT_EQ(size_of(sizes, "A"), (OutputSize{1920, 1080}));
    EXPECT_EQ(size_of(sizes, "B"), (OutputSize{1280, 720}));
}

TEST(LayoutPosition, PlacesBothOutputs) {
    const OutputSize hdmi{2560, 1440};
    const OutputSize edp{1920, 1080};
    struct Case {
        LayoutPosition position;
        LayoutPlacement expected;
    };
    const Case cases[] = {
        {LayoutPosition::LeftOf, {"0,0", "2560,0"}}, {LayoutPosition::RightOf, {"1920,0", "0,0"}},
        {LayoutPosition::Above, {"0,0", "0,1440"}},  {LayoutPosition::Below, {"0,1080", "0,0"}},
        {LayoutPosition::Mirror, {"0,0", "0,0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(place_outputs(c.position, hdmi, edp), c.expected);
    }
    EXPECT_EQ(layout_position_named("right-of"), LayoutPosition::RightOf);
    EXPECT_EQ(layout_position_named(" left-of"), std::nullopt);
    EXPECT_EQ(layout_position_named("left"), std::nullopt);
    EXPECT_EQ(layout_position_named("Above"), std::nullopt);  // callers lower-case first
    EXPECT_EQ(layout_position_choices_message(),
              R"(Position must be one of: ["left-of", "right-of", "above", "below", "mirror"])");
}

TEST(NumberTexts, WritesShortestPlainDecimals) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.0, "1"},
        {1.5, "1.5"},
        {2.0, "2"},
        {0.75, "0.75"},
        {59.94, "59.94"},
        {0.0000001, "0.0000001"},
        {-1.25, "-1.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1000000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(double_text(c.value), c.text);
    }
    EXPECT_EQ(double_text(std::numeric_limits<double>::denorm_min()).size(), 326u);
    EXPECT_EQ(mode_text(1920, 1080, std::nullopt), "1920x1080");
    EXPECT_EQ(mode_text(1920, 1080, 60.0), "1920x1080@60");
    EXPECT_EQ(mode_text(1920, 1080, 59.94), "1920x1080@59.94");
    EXPECT_EQ(mode_text(-1, 1080, std::nullopt), "-1x1080");
}

TEST(OutputSettingTexts, MapsDegreesAndStates) {
    EXPECT_EQ(transform_for_degrees(0), "normal");
    EXPECT_EQ(transform_for_degrees(90), "90");
    EXPECT_EQ(transform_for_degrees(180), "180");
    EXPECT_EQ(transform_for_degrees(270), "270");
    for (std::int64_t refused : {45, -90, 360}) {
        EXPECT_EQ(transform_for_degrees(refused), std::nullopt) << refused;
    }
    EXPECT_EQ(switch_argument("on"), "--on");
    EXPECT_EQ(switch_argument("off"), "--off");
    EXPECT_EQ(switch_argument(""), std::nullopt);
    EXPECT_EQ(switch_argument("enable"), std::nullopt);
}

TEST(DisplayOptions, ReadOnlyTheirOwnJsonKind) {
    const json args =
        json::parse(R"({"i": -1, "big": 9223372036854775808, "max": 9223372036854775807,
        "f": 1920.0, "e": 1e3, "t": "1920", "b": true, "n": null, "s": "ON"})");
    EXPECT_EQ(integer_option(args, "i"), -1);
    EXPECT_EQ(integer_option(args, "max"), std::numeric_limits<std::int64_t>::max());
    for (const char* absent : {"big", "f", "e", "t", "b", "n", "missing"}) {
        EXPECT_EQ(integer_option(args, absent), std::nullopt) << absent;
    }
    EXPECT_EQ(number_option(args, "f"), 1920.0);
    EXPECT_EQ(number_option(args, "i"), -1.0);
    EXPECT_EQ(number_option(args, "t"), std::nullopt);
    EXPECT_EQ(text_option(args, "s"), "ON");
    EXPECT_EQ(text_option(args, "i"), "");
    EXPECT_EQ(text_option(json::array({"s"}), "s"), "");
    EXPECT_EQ(integer_option(json("level"), "level"), std::nullopt);
    EXPECT_EQ(devodiz::text::ascii_lower("Right-OF \u00C9"), "right-of \u00C9");
}

TEST(WhiteSpace, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(devodiz::text::trim_white_space("  HEADLESS-1\n"), "HEADLESS-1");
    EXPECT_EQ(devodiz::text::trim_white_space(" \t\r\n \u00A0\u3000"), "");
    EXPECT_EQ(devodiz::text::trim_white_space("\u2028a b\u00A0"), "a b");
    EXPECT_EQ(devodiz::text::trim_white_space("\u00E9"), "\u00E9");
    EXPECT_EQ(devodiz::text::first_word("\u3000HDMI-A-1\u00A0\"x\""), "HDMI-A-1");
}

TEST(BacklightValues, ParseOnlyPlainUnsignedNumbers) {
    struct Case {
        std::string_view text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"255\n", 255},
        {"+255", 255},
        {" 7 ", 7},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"-1", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_backlight_value(c.text), c.value) << c.text;
    }
}

TEST(BacklightValues, AnEntryWhoseAttributeFailsToReadIsPassedOver) {
    namespace fs = std::filesystem;
    const fs::path class_dir =
        fs::temp_directory_path() / ("backlight-test-" + std::to_string(::getpid()));
    fs::remove_all(class_dir);
    // A driver that answers a read with EIO: reading this process's memory at offset 0 does.
    fs::create_directories(class_dir / "failing");
    std::ofstream(class_dir / "failing" / "max_brightness") << "255\n";
    fs::create_symlink("/proc/self/mem", class_dir / "failing" / "brightness");
    EXPECT_FALSE(read_backlight(class_dir));

    fs::create_directories(class_dir / "panel");
    std::ofstream(class_dir / "panel" / "max_brightness") << "100\n";
    std::ofstream(class_dir / "panel" / "brightness") << "40\n";
    const auto device = read_backlight(class_dir);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->name, "panel");
    EXPECT_EQ(device->brightness, 40u);
    EXPECT_EQ(device->maximum, 100u);
    fs::remove_all(class_dir);
}

TEST(BrightnessLevel, MatchesTheWorkedValues) {
    struct Percent {
        std::uint32_t brightness, maximum;
        std::int32_t percent;
    };
    const Percent percents[] = {{128, 255, 50}, {127, 255, 50},  {1, 255, 0}, {1, 3, 33},
                                {2, 3, 67},     {255, 255, 100}, {3, 10, 30}, {510, 255, 200}};
    for (const Percent& p : percents) {
        EXPECT_EQ(brightness_percent(p.brightness, p.maximum), p.percent)
            << p.brightness << "/" << p.maximum;
    }
    EXPECT_EQ(brightness_percent(std::numeric_limits<std::uint32_t>::max(), 1),
              std::numeric_limits<std::int32_t>::max());

    struct Raw {
        std::int64_t level;
        std::uint32_t maximum, raw;
    };
    const Raw raws[] = {{50, 255, 128},  {10, 255, 26}, {70, 255, 179}, {99, 255, 252},
                        {100, 255, 255}, {1, 255, 3},   {33, 10, 3},    {1, 10, 1},
                        {0, 255, 0},     {0, 10, 0}};
    for (const Raw& r : raws) {
        EXPECT_EQ(raw_brightness(r.level, r.maximum), r.raw) << r.level << "% of " << r.maximum;
    }
}
