// How the Bluetooth commands read their options, and the letter-case mapping of the address
// lookup: pure functions, no bus.

#include "commands/bluetooth/bluetooth_args.hpp"
#include "commands/linux_native/bluez/letter_case.hpp"

#include <gtest/gtest.h>

using namespace devodiz::commands::bluetooth;
using devodiz::commands::linux_native::bluez::unicode_lower;
using devodiz::commands::linux_native::bluez::unicode_upper;
using nlohmann::json;
using std::chrono::seconds;

TEST(BluetoothArgs, ScanWaitIsClampedAndFallsBackToFiveSeconds) {
    const std::pair<const char*, seconds> cases[] = {
        {R"json({"timeout":0})json", seconds(1)},
        {R"json({"timeout":1})json", seconds(1)},
        {R"json({"timeout":12})json", seconds(12)},
        {R"json({"timeout":30})json", seconds(30)},
        {R"json({"timeout":31})json", seconds(30)},
        {R"json({"timeout":1000})json", seconds(30)},
        {R"json({"timeout":18446744073709551615})json", seconds(30)},
        {R"json({"timeout":-5})json", seconds(5)},
        {R"json({"timeout":-4})json", seconds(5)},
        {R"json({"timeout":5.0})json", seconds(5)},
        {R"json({"timeout":2.5})json", seconds(5)},
        {R"json({"timeout":5e0})json", seconds(5)},
        {R"json({"timeout":"10"})json", seconds(5)},
        {R"json({"timeout":true})json", seconds(5)},
        {R"json({"timeout":null})json", seconds(5)},
        {R"json({})json", seconds(5)},
        {R"json([10])json", seconds(5)},
        {R"json(10)json", seconds(5)},
    };
    for (const auto& [text, wait] : cases) {
        EXPECT_EQ(scan_wait(json::parse(text)), wait) << text;
    }
    EXPECT_EQ(scan_wait(json{{"timeout", -1}}), seconds(5)) << "a signed integer";
    EXPECT_EQ(scan_wait(json{{"timeout", 7}}), seconds(7)) << "a signed integer";
}

TEST(BluetoothArgs, PowerStateIsOnOrOffInAnyLetterCase) {
    const std::pair<json, std::optional<bool>> cases[] = {
        {{{"state", "on"}}, true},
        {{{"state", "On"}}, true},
        {{{"state", "OFF"}}, false},
        {{{"state", "oFf"}}, false},
        {{{"state", " on"}}, std::nullopt},
        {{{"state", "on "}}, std::nullopt},
        {{{"state", std::string("on\0", 3)}}, std::nullopt},
        {{{"state", "1"}}, std::nullopt},
        {{{"state", true}}, std::nullopt},
        {{{"state", nullptr}}, std::nullopt},
        {{{"enable", true}}, std::nullopt},
        {json::object(), std::nullopt},
        {json("on"), std::nullopt},
    };
    for (const auto& [args, on] : cases) {
        EXPECT_EQ(requested_power(args), on) << args.dump();
    }
}

TEST(BluetoothArgs, MacIsTakenAsSentAndNameOnlyTested) {
    EXPECT_EQ(mac_text(json{{"mac", " aa:bb "}}), " aa:bb ");
    EXPECT_EQ(mac_text(json{{"mac", 5}}), "");
    EXPECT_EQ(mac_text(json{{"mac", nullptr}}), "");
    EXPECT_EQ(mac_text(json::array({"aa"})), "");
    EXPECT_TRUE(name_given(json{{"name", " "}}));
    EXPECT_FALSE(name_given(json{{"name", ""}}));
    EXPECT_FALSE(name_given(json{{"name", 5}}));
    EXPECT_FALSE(name_given(json("name")));
}

TEST(LetterCase, FullUnicodeMappingKeepsEveryCharacter) {
    EXPECT_EQ(unicode_upper("aa:bb:cc:0d:ee:ff"), "AA:BB:CC:0D:EE:FF");
    EXPECT_EQ(unicode_upper("stra\xC3\x9F"
                            "e"),
              "STRASSE");  // ß becomes two letters
    EXPECT_EQ(unicode_lower("\xC3\x84"
                            "B"),
              "\xC3\xA4"
              "b");  // Ä
    EXPECT_EQ(unicode_upper(std::string("a\0b", 3)), std::string("A\0B", 3));
    EXPECT_EQ(unicode_upper("ab\xFF"), "AB\xFF") << "not UTF-8: ASCII letters only";
    EXPECT_EQ(unicode_upper(""), "");
}
