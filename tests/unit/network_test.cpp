// The pure parts of the network commands: the record's written forms, option reading, security
// labels, SSID text, merging and ordering of networks, and the activation outcome.

#include "commands/device_record.hpp"
#include "commands/linux_native/dbus/native.hpp"
#include "commands/linux_native/network_manager/activation_tracker.hpp"
#include "commands/linux_native/network_manager/connection_settings.hpp"
#include "commands/linux_native/network_manager/network_list.hpp"
#include "commands/linux_native/network_manager/nm_values.hpp"
#include "commands/network/network_args.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace devodiz::commands;
using namespace devodiz::commands::linux_native::network_manager;
using devodiz::commands::linux_native::dbus::Native;
using nlohmann::json;

namespace {

std::string command_text(const DeviceRecord& record) {
    return record.command_json().dump(-1, ' ', false);
}

// ----------------------------------------------------------------------------- the record

TEST(DeviceResponseRecord, WritesBothFormsByteForByte) {
    struct Case {
        DeviceRecord record;
        std::string command;
        std::string api;
    };
    json unordered = json::object();
    unordered["zeta"] = 1;
    unordered["Alpha"] = json{{"b", true}, {"B", false}, {"a", json::array({3, 1})}};
    unordered["alpha"] = nullptr;
    const Case cases[] = {
        {device_response(false, "x"), R"json({"success":false,"message":"x"})json",
         R"json({"message":"x","success":false})json"},
        {device_response(true, "m", json(nullptr)),
         R"json({"success":true,"message":"m","data":null})json",
         R"json({"data":null,"message":"m","success":true})json"},
        {device_response(true, "keys", unordered),
         R"json({"success":true,"message":"keys","data":{"Alpha":{"B":false,"a":[3,1],"b":true},"alpha":null,"zeta":1}})json",
         R"json({"data":{"Alpha":{"B":false,"a":[3,1],"b":true},"alpha":null,"zeta":1},"message":"keys","success":true})json"},
        {device_response(false, "line\n\"quoted\" \u2014 done"),
         "{\"success\":false,\"message\":\"line\\n\\\"quoted\\\" \u2014 done\"}",
         "{\"message\":\"line\\n\\\"quoted\\\" \u2014 done\",\"success\":false}"},
        {Native::err("gone").to_record(), R"json({"success":false,"message":"gone"})json",
         R"json({"message":"gone","success":false})json"},
        {Native::ok("fine").to_record(), R"json({"success":true,"message":"fine"})json",
         R"json({"message":"fine","success":true})json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command_text(c.record), c.command);
        EXPECT_EQ(c.record.api_text(), c.api);
    }
    // Ill-formed UTF-8 from a peer is replaced, not thrown at the route.
    EXPECT_EQ(device_response(false, "bad \xFF", json{{"k", "\xC3"}}).api_text(),
              "{\"data\":{\"k\":\"\uFFFD\"},\"message\":\"bad \uFFFD\",\"success\":false}");
}

TEST(DeviceResponseRecord, ApiTextIsTheSortedDumpOfAnyRecord) {
    // Records built field by field (as the map download's are) in any key order: the shell API's
    // text equals the library's own dump of the record with every object's keys sorted.
    using ordered = nlohmann::ordered_json;
    ordered nested;
    nested["z"] = ordered::array({ordered{{"b", 1}, {"a", -2.5}}, ordered::object(), 1e300});
    nested["\xC3\xA9"] = "after every ASCII key";
    nested["a\"b\\c"] = "escaped key";
    nested["\x01"] = "control key";
    nested["bad \xFF"] = "ill-formed key";
    nested["A"] = ordered::array();
    nested["n"] = nullptr;
    nested["u"] = 18446744073709551615ull;
    nested["i"] = -9223372036854775807ll;
    nested["text"] = "caf\xC3\xA9 \xF0\x9F\x98\x80 \"q\" \\ \n\t \xC3";
    ordered fields;
    fields["success"] = true;
    fields["message"] = "m";
    fields["path"] = "/maps/a.pmtiles";
    fields["data"] = nested;
    for (const ordered& record : {fields, ordered{{"only", 0.1}}, ordered::object()}) {
        const std::string expected =
            json::parse(record.dump(-1, ' ', false, ordered::error_handler_t::replace))
                .dump(-1, ' ', false, json::error_handler_t::replace);
        EXPECT_EQ(DeviceRecord(record).api_text(), expected);
    }
}

TEST(DeviceResponseRecord, DataReadsAsItsTextRoundTrip) {
    // What a command hands over as `data` reaches both written forms as its own dump read back
    // would: keys sorted, ill-formed UTF-8 replaced, numbers JSON cannot hold as null.
    json data = json::object();
    data["z"] = json::array({json{{"b", 1}, {"a", -2.5}}, json::object(), 1e300, -0.0, 2.0});
    data["bad \xFF"] = "ill-formed key";
    data["text"] = "caf\xC3\xA9 \xF0\x9F\x98\x80 \x01 \xC3 \xED\xA0\x80";
    data["nan"] = std::nan("");
    data["inf"] = -HUGE_VAL;
    data["u"] = 18446744073709551615ull;
    data["i"] = -9223372036854775807ll;
    data["flags"] = json::array({true, false, nullptr});
    for (const json& value : {data, json("\xFF"), json(1.5), json::array(), json(7)}) {
        const auto round_trip = nlohmann::ordered_json::parse(
            value.dump(-1, ' ', false, json::error_handler_t::replace));
        const DeviceRecord record = device_response(true, "m", value);
        EXPECT_EQ(command_text(record),
                  R"({"success":true,"message":"m","data":)" +
                      round_trip.dump(-1, ' ', false, json::error_handler_t::replace) + "}");
        EXPECT_EQ(record.command_json()["data"], round_trip);
    }
}

// ------------------------------------------------------------------------------- options

TEST(NetworkOptions, RadioRequestTakesEnableThenState) {
    struct Case {
        json args;
        std::optional<bool> requested;
    };
    const Case cases[] = {
        {{{"enable", true}}, true},
        {{{"enable", false}, {"state", "on"}}, false},
        {{{"enable", true}, {"state", "off"}}, true},
        {{{"state", "ON"}}, true},
        {{{"state", "Off"}}, false},
        {{{"enable", "true"}, {"state", "off"}}, false},  // a non-bool enable counts as absent
        {{{"enable", "true"}}, std::nullopt},
        {{{"enable", 1}}, std::nullopt},
        {{{"state", " on"}}, std::nullopt},
        {{{"state", "on "}}, std::nullopt},
        {{{"state", "yes"}}, std::nullopt},
        {{{"state", true}}, std::nullopt},
        {json::object(), std::nullopt},
        {json(nullptr), std::nullopt},
        {json::array({true}), std::nullopt},
        {json("on"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(network::requested_radio(c.args), c.requested) << c.args;
    }
}

TEST(NetworkOptions, RescanIsFalseOnlyForTheBoolFalse) {
    EXPECT_FALSE(network::rescan_requested({{"rescan", false}}));
    for (const json& args :
         {json{{"rescan", true}}, json::object(), json{{"rescan", "false"}}, json{{"rescan", 0}},
          json{{"rescan", nullptr}}, json::array(), json("rescan")}) {
        EXPECT_TRUE(network::rescan_requested(args)) << args;
    }
}

TEST(NetworkOptions, SsidMustBeANonEmptyTextAndPasswordDefaultsToOpen) {
    EXPECT_EQ(network::ssid_argument({{"ssid", "  "}}), "  ");
    EXPECT_EQ(network::ssid_argument({{"ssid", "Café"}}), "Café");
    for (const json& args : {json{{"ssid", ""}}, json{{"ssid", 5}}, json{{"ssid", nullptr}},
                             json::object(), json::array({"Home"}), json("Home")}) {
        EXPECT_EQ(network::ssid_argument(args), std::nullopt) << args;
    }
    EXPECT_EQ(network::password_argument({{"password", "pw"}}), "pw");
    EXPECT_EQ(network::password_argument({{"password", 42}}), "");
    EXPECT_EQ(network::password_argument(json::array()), "");
}

// --------------------------------------------------------------------- NetworkManager values

TEST(NetworkManagerValues, SecurityLabelFromTheThreeFlagSets) {
    struct Case {
        std::uint32_t flags, wpa, rsn;
        std::string label;
    };
    const Case cases[] = {
        {0, 0, 0, ""},        {1, 0, 0, "WEP"},      {0x2, 0, 0, ""},
        {1, 0x188, 0, "WPA"}, {1, 0, 0x188, "WPA2"}, {1, 0x188, 0x188, "WPA2"},
        {0, 0x100, 0, "WPA"}, {0, 0, 0x200, "WPA2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ap_security(c.flags, c.wpa, c.rsn), c.label)
            << c.flags << " " << c.wpa << " " << c.rsn;
    }
}

TEST(NetworkManagerValues, SsidBytesBecomeTextWithOneReplacementPerMaximalSubpart) {
    auto text = [](std::string bytes) {
        return ssid_text(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    };
    const std::string r = "\uFFFD";
    EXPECT_EQ(text("Home"), "Home");
    EXPECT_EQ(text("Caf\xC3\xA9"), "Café");
    EXPECT_EQ(text("Caf\xC3"), "Caf" + r);       // cut off
    EXPECT_EQ(text("\xC3(x"), r + "(x");         // lead byte without continuation
    EXPECT_EQ(text("\xF0\x9F\x98"), r);          // one truncated sequence
    EXPECT_EQ(text("\xED\xA0\x80"), r + r + r);  // a surrogate: no valid prefix
    EXPECT_EQ(text("\xFF\xFE"), r + r);
    EXPECT_EQ(text(std::string(2, '\0')), std::string(2, '\0'));  // zero bytes are text
    EXPECT_EQ(text(""), "");
}

TEST(NetworkManagerValues, WifiProfileHasTheSecurityGroupOnlyWithAPassword) {
    const auto open = wifi_connection_settings("Café", "");
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].first, "connection");
    EXPECT_EQ(open[0].second, (SettingGroup{{"id", std::string("Café")},
                                            {"type", std::string("802-11-wireless")}}));
    EXPECT_EQ(open[1].second,
              (SettingGroup{{"ssid", std::vector<std::uint8_t>{0x43, 0x61, 0x66, 0xC3, 0xA9}},
                            {"mode", std::string("infrastructure")}}));
    const auto secured = wifi_connection_settings("Home", "hunter22");
    ASSERT_EQ(secured.size(), 3u);
    EXPECT_EQ(secured[2],
              (std::pair<std::string, SettingGroup>{
                  "802-11-wireless-security",
                  {{"key-mgmt", std::string("wpa-psk")}, {"psk", std::string("hunter22")}}}));
}

// ----------------------------------------------------------------------- merging, ordering

struct Ap {
    bool active;
    std::string ssid;
    std::uint8_t strength;
    std::string security;
};

json networks_of(const std::vector<Ap>& aps) {
    NetworkList list;
    for (const auto& ap : aps) {
        list.add(ap.active, ap.ssid, ap.strength, ap.security);
    }
    return list.sorted_entries();
}

json entry(bool active, const std::string& security, const std::string& signal,
           const std::string& ssid) {
    return {{"active", active}, {"security", security}, {"signal", signal}, {"ssid", ssid}};
}

TEST(NetworkList, MergesBySsidKeepingTheActiveEntry) {
    struct Case {
        std::string what;
        std::vector<Ap> aps;
        json expected;
    };
    const Case cases[] = {
        {"weaker first",
         {{false, "A", 40, "WPA"}, {false, "A", 70, "WPA2"}},
         json::array({entry(false, "WPA2", "70", "A")})},
        {"stronger first",
         {{false, "A", 70, "WPA"}, {false, "A", 40, "WPA2"}},
         json::array({entry(false, "WPA", "70", "A")})},
        {"equal strength: the first stays",
         {{false, "A", 55, "WEP"}, {false, "A", 55, ""}},
         json::array({entry(false, "WEP", "55", "A")})},
        {"active after a stronger one takes over",
         {{false, "A", 80, ""}, {true, "A", 30, "WPA2"}},
         json::array({entry(true, "WPA2", "30", "A")})},
        {"active before a stronger one stays",
         {{true, "A", 30, "WPA2"}, {false, "A", 80, ""}},
         json::array({entry(true, "WPA2", "30", "A")})},
        {"case and blanks make other networks",
         {{false, "A", 10, ""}, {false, "a", 20, ""}, {false, "A ", 30, ""}},
         json::array({entry(false, "", "30", "A "), entry(false, "", "20", "a"),
                      entry(false, "", "10", "A")})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(networks_of(c.aps), c.expected) << c.what;
    }
}

TEST(NetworkList, OrdersActiveFirstThenByStrengthStably) {
    EXPECT_EQ(networks_of({{false, "B", 80, ""},
                           {true, "A", 30, ""},
                           {false, "C", 80, ""},
                           {false, "D", 95, ""},
                           {false, "E", 9, ""},
                           {false, "F", 0, ""}}),
              json::array({entry(true, "", "30", "A"), entry(false, "", "95", "D"),
                           entry(false, "", "80", "B"), entry(false, "", "80", "C"),
                           entry(false, "", "9", "E"), entry(false, "", "0", "F")}));
    EXPECT_EQ(networks_of({}), json::array());
}

// ------------------------------------------------------------------------ activation outcome

struct Poll {
    std::optional<std::uint32_t> state;  // none: the read failed
    std::string device_activation = "/own";
    std::vector<std::uint32_t> announced = {};
};

/// Feeds the polls in order; gives the first settled outcome and the poll (1-based) it came at.
std::pair<ActivationOutcome, int> outcome_of(const std::vector<Poll>& polls) {
    ActivationTracker tracker("/own");
    for (std::size_t i = 0; i < polls.size(); ++i) {
        for (auto state : polls[i].announced) {
            tracker.device_state_announced(state);
        }
        ActivationSample sample;
        sample.device_state = polls[i].state;
        sample.device_activation = polls[i].device_activation;
        sample.activation_state = 1;
        const auto outcome = tracker.poll(sample);
        if (outcome != ActivationOutcome::pending) {
            return {outcome, static_cast<int>(i + 1)};
        }
    }
    return {ActivationOutcome::pending, static_cast<int>(polls.size())};
}

TEST(ActivationTracker, SettlesAsTheStatesSay) {
    using O = ActivationOutcome;
    struct Case {
        std::string what;
        std::vector<Poll> polls;
        std::pair<O, int> expected;
    };
    const Case cases[] = {
        {"four NEED_AUTH samples", {{60}, {60}, {60}, {60}}, {O::wrong_password, 4}},
        {"another state restarts the run",
         {{60}, {60}, {60}, {50}, {60}, {60}, {60}, {60}},
         {O::wrong_password, 8}},
        {"a failed read neither counts nor restarts",
         {{60}, {60}, {std::nullopt}, {60}, {60}},
         {O::wrong_password, 5}},
        {"FAILED sampled", {{40}, {60}, {120}}, {O::failed, 3}},
        {"activated on its own activation", {{40}, {100}}, {O::connected, 2}},
        {"activated on another connection is not success",
         {{40}, {100, "/previous"}, {100, "/previous"}},
         {O::pending, 3}},
        {"FAILED announced between samples",
         {{40}, {100, "/previous", {60, 120, 100}}},
         {O::failed, 2}},
        {"announced states alone never succeed", {{70, "/own", {100}}}, {O::pending, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome_of(c.polls), c.expected) << c.what;
    }
}

TEST(ActivationTracker, ItsActivationDeactivatedOrGoneIsFailure) {
    {
        ActivationTracker tracker("/own");
        tracker.activation_state_announced(2);
        EXPECT_EQ(tracker.poll({70, "/own", 2, false}), ActivationOutcome::pending);
        tracker.activation_state_announced(4);
        EXPECT_EQ(tracker.poll({70, "/own", 2, false}), ActivationOutcome::failed);
    }
    {
        ActivationTracker tracker("/own");
        EXPECT_EQ(tracker.poll({100, "/old", std::nullopt, true}), ActivationOutcome::failed);
    }
    {
        ActivationTracker tracker("/own");
        EXPECT_EQ(tracker.poll({100, "/own", 4, false}), ActivationOutcome::failed);
    }
}

}  // namespace
