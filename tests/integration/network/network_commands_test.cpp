// The network commands against the NetworkManager mock on a private bus, through the device
// command table (the same functions the interface's commands and the shell API's routes run).

#include "nm_test_support.hpp"
#include "runtime/work_limits.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace devodiz;
using namespace devodiz::test;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t k_ethernet = 1;
constexpr std::uint32_t k_wifi = 2;
constexpr std::uint32_t k_bluetooth = 5;
constexpr std::uint32_t k_loopback = 32;
constexpr std::uint32_t k_wpa_psk_ccmp = 0x188;  // pair CCMP, group CCMP, key management PSK
const std::string k_device_interface = "org.freedesktop.NetworkManager.Device";

class NetworkOnMock : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bus_ = new PrivateBus();
        mock_ = new MockNetworkManager(*bus_);
        runner_ = new CommandRunner();
    }
    static void TearDownTestSuite() {
        delete runner_;
        delete mock_;
        delete bus_;
    }
    void SetUp() override { mock_->reset(); }

    static CommandAnswer run(const std::string& name, const json& args = json::object()) {
        return runner_->run(name, args);
    }

    /// wlan0 in state 100 on the access point "Home".
    static std::string connected_home() {
        const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, 100);
        const auto home = mock_->add_access_point(wlan, "home", "Home", 70, 0, 0, k_wpa_psk_ccmp);
        mock_->set_active_access_point(wlan, home);
        return wlan;
    }

    static inline PrivateBus* bus_ = nullptr;
    static inline MockNetworkManager* mock_ = nullptr;
    static inline CommandRunner* runner_ = nullptr;
};

// ------------------------------------------------------------------------------- wifi_status

TEST_F(NetworkOnMock, WifiStatusConnectedToHomeInBothWrittenForms) {
    connected_home();
    const auto answer = run("wifi_status", json(nullptr));
    EXPECT_EQ(
        answer.command_text(),
        R"json({"success":true,"message":"WiFi: Connected to Home","data":{"active_network":"Home","connected":true,"connecting":false,"device_state":100,"ssid":"Home","state":"connected","wifi_on":true}})json");
    EXPECT_EQ(
        answer.api_text(),
        R"json({"data":{"active_network":"Home","connected":true,"connecting":false,"device_state":100,"ssid":"Home","state":"connected","wifi_on":true},"message":"WiFi: Connected to Home","success":true})json");
}

TEST_F(NetworkOnMock, WifiStatusFollowsTheStateTable) {
    enum class Device { none, state, unreadable_state };
    struct Row {
        bool wifi_on;
        Device device;
        std::uint32_t state;
        std::string ssid;  // the active access point's; empty: "/"
        std::string expected_state;
        std::string message;
        bool connected;
        bool connecting;
    };
    const Row rows[] = {
        {true, Device::state, 100, "Home", "connected", "WiFi: Connected to Home", true, false},
        {true, Device::state, 100, "", "disconnected", "WiFi: Not connected", false, false},
        {true, Device::state, 70, "Home", "connecting", "WiFi: Connecting to Home", false, true},
        {true, Device::state, 40, "", "connecting", "WiFi: Connecting to network", false, true},
        {true, Device::state, 90, "Cafe", "connecting", "WiFi: Connecting to Cafe", false, true},
        {true, Device::state, 20, "", "enabling", "WiFi: Not connected", false, false},
        {true, Device::state, 30, "", "disconnected", "WiFi: Not connected", false, false},
        {true, Device::unreadable_state, 0, "Home", "connected", "WiFi: Connected to Home", true,
         false},
        {true, Device::unreadable_state, 0, "", "disconnected", "WiFi: Not connected", false,
         false},
        {true, Device::none, 0, "", "disconnected", "WiFi: Not connected", false, false},
        {false, Device::state, 100, "Home", "off", "WiFi: Connected to Home", true, false},
        {false, Device::unreadable_state, 0, "Home", "off", "WiFi: Connected to Home", true, false},
        {false, Device::state, 60, "Cafe", "off", "WiFi: Connecting to Cafe", false, true},
        {false, Device::state, 20, "", "off", "WiFi: Off", false, false},
        {false, Device::none, 0, "", "off", "WiFi: Off", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message + " / " + row.expected_state + " / state " +
                     std::to_string(row.state));
        mock_->reset();
        mock_->set_wireless_enabled(row.wifi_on);
        if (row.device != Device::none) {
            mock_->add_device("eth0", "eth0", k_ethernet, 100);  // skipped: not Wi-Fi
            const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, row.state);
            if (!row.ssid.empty()) {
                mock_->set_active_access_point(wlan,
                                               mock_->add_access_point(wlan, "ap", row.ssid, 50));
            }
            if (row.device == Device::unreadable_state) {
                mock_->drop_property(wlan, k_device_interface, "State");
            }
        }
        const json answer = run("wifi_status").json();
        ASSERT_TRUE(answer["success"].get<bool>());
        EXPECT_EQ(answer["message"], row.message);
        const json& data = answer["data"];
        EXPECT_EQ(data["state"], row.expected_state);
        EXPECT_EQ(data["wifi_on"], row.wifi_on);
        EXPECT_EQ(data["connected"], row.connected);
        EXPECT_EQ(data["connecting"], row.connecting);
        EXPECT_EQ(data["ssid"], row.ssid);
        EXPECT_EQ(data["active_network"], row.connected ? json(row.ssid) : json(nullptr));
        EXPECT_EQ(data["device_state"],
                  row.device == Device::state ? json(row.state) : json(nullptr));
    }
}

TEST_F(NetworkOnMock, WifiStatusReplacesIllFormedSsidBytes) {
    const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, 100);
    mock_->set_active_access_point(
        wlan, mock_->add_access_point(wlan, "ap", "Caf\xC3\xFF\xED\xA0\x80", 50));
    const json answer = run("wifi_status").json();
    const std::string shown = "Caf\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD";
    EXPECT_EQ(answer["message"], "WiFi: Connected to " + shown);
    EXPECT_EQ(answer["data"]["ssid"], shown);
    EXPECT_EQ(answer["data"]["active_network"], shown);
}

// ------------------------------------------------------------------------------- toggle_wifi

TEST_F(NetworkOnMock, ToggleWifiReportsTheSwitchBack) {
    mock_->set_wireless_enabled(false);
    mock_->hold_radio_off(true);
    EXPECT_EQ(
        run("toggle_wifi", {{"enable", true}}).command_text(),
        R"json({"success":false,"message":"WiFi was turned ON but the system switched it back OFF (rfkill soft block, hardware kill switch, or a power-management service)","data":{"requested":true,"reverted":true,"wifi_on":false}})json");
}

TEST_F(NetworkOnMock, ToggleWifiSwitchesAndReadsItsOptions) {
    EXPECT_EQ(
        run("toggle_wifi", {{"state", "OFF"}}).command_text(),
        R"json({"success":true,"message":"WiFi turned OFF","data":{"requested":false,"reverted":false,"wifi_on":false}})json");
    EXPECT_EQ(run("wifi_status").json()["data"]["wifi_on"], false);
    // `enable` wins over `state`.
    EXPECT_EQ(
        run("toggle_wifi", {{"enable", true}, {"state", "off"}}).command_text(),
        R"json({"success":true,"message":"WiFi turned ON","data":{"requested":true,"reverted":false,"wifi_on":true}})json");
}

// --------------------------------------------------------------------- saved networks, forget

TEST_F(NetworkOnMock, ListSavedListsWifiProfilesByNameInOrder) {
    EXPECT_EQ(
        run("list_saved").command_text(),
        R"json({"success":true,"message":"**Saved WiFi** (0 found)","data":{"networks":[]}})json");
    mock_->add_profile("Home", "802-11-wireless");
    mock_->add_profile("Wired connection 1", "802-3-ethernet");
    mock_->add_profile("Office", "802-11-wireless");
    mock_->add_profile("Home", "802-11-wireless");
    mock_->add_profile("Work VPN", "vpn");
    EXPECT_EQ(
        run("list_saved", json::array()).command_text(),
        R"json({"success":true,"message":"**Saved WiFi** (3 found)","data":{"networks":[{"ssid":"Home"},{"ssid":"Office"},{"ssid":"Home"}]}})json");
}

TEST_F(NetworkOnMock, ForgetNetworkDeletesTheFirstExactMatchOnly) {
    mock_->add_profile("Home", "802-11-wireless");
    mock_->add_profile("Wired connection 1", "802-3-ethernet");
    mock_->add_profile("Office", "802-11-wireless");
    mock_->add_profile("Home", "802-11-wireless");
    struct Case {
        json args;
        std::string answer;
    };
    const Case refused[] = {
        {{{"ssid", "Cafe"}},
         R"json({"success":false,"message":"No saved network named Cafe"})json"},
        {{{"ssid", "home"}},
         R"json({"success":false,"message":"No saved network named home"})json"},
        {{{"ssid", "Wired connection 1"}},
         R"json({"success":false,"message":"No saved network named Wired connection 1"})json"},
        {{{"ssid", ""}}, R"json({"success":false,"message":"SSID required"})json"},
        {{{"ssid", 5}}, R"json({"success":false,"message":"SSID required"})json"},
        {json::array({"Home"}), R"json({"success":false,"message":"SSID required"})json"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(run("forget_network", c.args).command_text(), c.answer) << c.args;
    }
    EXPECT_EQ(mock_->profile_ids(),
              (std::vector<std::string>{"Home", "Wired connection 1", "Office", "Home"}));

    EXPECT_EQ(run("forget_network", {{"ssid", "Home"}}).command_text(),
              R"json({"success":true,"message":"Forgot Home"})json");
    EXPECT_EQ(mock_->profile_ids(),
              (std::vector<std::string>{"Wired connection 1", "Office", "Home"}));
    EXPECT_EQ(run("forget_network", {{"ssid", "Home"}}).json()["message"], "Forgot Home");
    EXPECT_EQ(run("forget_network", {{"ssid", "Home"}}).json()["message"],
              "No saved network named Home");
}

// --------------------------------------------------------------- interfaces and addresses

TEST_F(NetworkOnMock, ListInterfacesKeepsGetDevicesOrder) {
    mock_->add_device("eth0", "eth0", k_ethernet, 100);
    mock_->add_device("wlan0", "wlan0", k_wifi, 30);
    mock_->add_device("bnep0", "bnep0", k_bluetooth, 90);
    mock_->add_device("lo", "lo", k_loopback, 100);
    EXPECT_EQ(
        run("list_interfaces", json("anything")).command_text(),
        R"json({"success":true,"message":"**Interfaces** (4 found)","data":{"interfaces":[{"active":true,"device":"eth0","state":100,"type":"ethernet"},{"active":false,"device":"wlan0","state":30,"type":"wifi"},{"active":false,"device":"bnep0","state":90,"type":"bluetooth"},{"active":true,"device":"lo","state":100,"type":"other"}]}})json");
}

TEST_F(NetworkOnMock, NetworkInfoReportsTheWifiDeviceOnly) {
    EXPECT_EQ(run("network_info").command_text(),
              R"json({"success":false,"message":"No Wi-Fi device found"})json");

    const auto eth = mock_->add_device("eth0", "eth0", k_ethernet, 100, "AA:BB:CC:DD:EE:FF");
    mock_->set_ip4_config(eth, {"10.0.0.5"}, "10.0.0.1");
    const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, 30, "11:22:33:44:55:66");
    EXPECT_EQ(
        run("network_info").command_text(),
        R"json({"success":true,"message":"Network info","data":{"gateway":"","ip":"","mac":"11:22:33:44:55:66"}})json");

    mock_->set_ip4_config(wlan, {"192.168.1.23", "192.168.1.99"}, "192.168.1.1");
    EXPECT_EQ(
        run("network_info").command_text(),
        R"json({"success":true,"message":"Network info","data":{"gateway":"192.168.1.1","ip":"192.168.1.23","mac":"11:22:33:44:55:66"}})json");
}

// ------------------------------------------------------------------------- disconnect_wifi

TEST_F(NetworkOnMock, DisconnectWifiPassesNetworkManagersRefusalOn) {
    EXPECT_EQ(run("disconnect_wifi").command_text(),
              R"json({"success":false,"message":"No Wi-Fi device found"})json");
    connected_home();
    EXPECT_EQ(run("disconnect_wifi").command_text(),
              R"json({"success":true,"message":"Disconnected"})json");
    EXPECT_EQ(run("wifi_status").json()["data"]["state"], "disconnected");
    EXPECT_EQ(
        run("disconnect_wifi").command_text(),
        R"json({"success":false,"message":"Failed: org.freedesktop.NetworkManager.Device.NotActive: This device is not active"})json");
}

TEST_F(NetworkOnMock, OtherCallsGoOnWhileOneWaitsForNetworkManager) {
    const auto wlan = connected_home();
    mock_->set_disconnect_delay(wlan, 3000);
    auto slow = runner_->start("disconnect_wifi", json::object());
    const char* names[] = {"wifi_status", "list_saved",   "list_interfaces", "network_info",
                           "wifi_status", "list_saved",   "list_interfaces", "network_info",
                           "wifi_status", "list_networks"};
    std::vector<std::future<CommandAnswer>> others;
    for (const char* name : names) {
        others.push_back(runner_->start(
            name, name == std::string("list_networks") ? json{{"rescan", false}} : json::object()));
    }
    for (auto& other : others) {
        ASSERT_EQ(other.wait_for(10s), std::future_status::ready);
        const auto answer = other.get();
        EXPECT_TRUE(answer.json()["success"].get<bool>()) << answer.command_text();
    }
    // All ten answered while the slow call was still waiting for its reply.
    EXPECT_EQ(slow.wait_for(0s), std::future_status::timeout);
    ASSERT_EQ(slow.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(slow.get().command_text(), R"json({"success":true,"message":"Disconnected"})json");
}

TEST_F(NetworkOnMock, ManyLingeringCallsHoldNoThreadOfTheNetworkLane) {
    // Three times as many slow calls as the lane has threads: calls that blocked a thread each
    // would keep the quick ones queued behind them until the first batches had their answers.
    const auto wlan = connected_home();
    mock_->set_disconnect_delay(wlan, 3000);
    const std::size_t slow_count =
        3 * runtime::k_lane_threads[static_cast<std::size_t>(runtime::Lane::network)];
    std::vector<std::future<CommandAnswer>> slow;
    for (std::size_t i = 0; i < slow_count; ++i) {
        slow.push_back(runner_->start("disconnect_wifi", json::object()));
    }
    for (const char* name : {"wifi_status", "list_interfaces"}) {
        auto quick = runner_->start(name, json::object());
        ASSERT_EQ(quick.wait_for(10s), std::future_status::ready) << name;
        EXPECT_TRUE(quick.get().json()["success"].get<bool>()) << name;
    }
    // Both answered while every slow call was still waiting for NetworkManager.
    for (auto& call : slow) {
        EXPECT_EQ(call.wait_for(0s), std::future_status::timeout);
    }
    std::size_t disconnected = 0;
    for (auto& call : slow) {
        ASSERT_EQ(call.wait_for(20s), std::future_status::ready);
        disconnected += call.get().json()["success"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(disconnected, 1u);  // the others find the device no longer active
}

// --------------------------------------------------------------------------- list_networks

TEST_F(NetworkOnMock, ListNetworksMergesKeepingTheNetworkInUseActive) {
    const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, 100);
    const auto home = mock_->add_access_point(wlan, "home1", "Home", 40, 1, 0, k_wpa_psk_ccmp);
    mock_->add_access_point(wlan, "home2", "Home", 90, 1, 0,
                            k_wpa_psk_ccmp);  // stronger, later
    mock_->add_access_point(wlan, "cafe1", "Cafe", 9);
    mock_->add_access_point(wlan, "cafe2", "Cafe", 9, 1);  // as strong: first stays
    mock_->add_access_point(wlan, "office1", "Office", 70, 1, k_wpa_psk_ccmp, 0);
    mock_->add_access_point(wlan, "office2", "Office", 75, 1, k_wpa_psk_ccmp, k_wpa_psk_ccmp);
    mock_->add_access_point(wlan, "hidden", "", 99, 1, 0, k_wpa_psk_ccmp);
    mock_->add_access_point(wlan, "lab", "Lab", 80, 1);
    mock_->set_active_access_point(wlan, home);

    const auto started = std::chrono::steady_clock::now();
    const auto answer = run("list_networks", {{"rescan", false}});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(
        answer.command_text(),
        R"json({"success":true,"message":"**WiFi Networks** (4 found)\n","data":{"networks":[{"active":true,"security":"WPA2","signal":"40","ssid":"Home"},{"active":false,"security":"WEP","signal":"80","ssid":"Lab"},{"active":false,"security":"WPA2","signal":"75","ssid":"Office"},{"active":false,"security":"","signal":"9","ssid":"Cafe"}]}})json");
    EXPECT_EQ(mock_->scan_requests(wlan), 0u);
    EXPECT_LT(took, 3s);  // no scan wait
}

TEST_F(NetworkOnMock, ListNetworksReadsALongListWhole) {
    // More access points than the bus lets one connection wait for at once (the private bus has
    // the system bus's limit), three of them gone since the listing. Falling strengths: the
    // answer keeps NetworkManager's order, with the active one first.
    constexpr int k_count = 300;
    const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, 100);
    std::vector<std::string> paths;
    for (int i = 0; i < k_count; ++i) {
        const std::string name = "Net " + std::to_string(1000 + i);
        paths.push_back(mock_->add_access_point(wlan, "ap" + std::to_string(i), name,
                                                static_cast<std::uint8_t>(250 - i * 250 / k_count),
                                                1, 0, i % 2 ? k_wpa_psk_ccmp : 0));
    }
    mock_->set_active_access_point(wlan, paths[200]);
    for (const int gone : {10, 11, 299}) {
        mock_->remove_object(paths[gone]);
    }

    const auto answer = run("list_networks", {{"rescan", false}});
    const auto networks = answer.json()["data"]["networks"];
    ASSERT_EQ(networks.size(), k_count - 3u) << answer.command_text();
    EXPECT_EQ(answer.json()["message"], "**WiFi Networks** (297 found)\n");
    std::vector<int> expected_order{200};
    for (int i = 0; i < k_count; ++i) {
        if (i != 200 && i != 10 && i != 11 && i != 299) {
            expected_order.push_back(i);
        }
    }
    for (std::size_t n = 0; n < networks.size(); ++n) {
        const int i = expected_order[n];
        const json expected = {{"active", i == 200},
                               {"security", i % 2 ? "WPA2" : "WEP"},
                               {"signal", std::to_string(250 - i * 250 / k_count)},
                               {"ssid", "Net " + std::to_string(1000 + i)}};
        ASSERT_EQ(networks[n], expected) << "entry " << n;
    }
}

TEST_F(NetworkOnMock, ListNetworksAnswersEveryKindOfAccessPointExactly) {
    // One of each thing a read can meet, among ordinary ones: an SSID of ill-formed bytes and one
    // of zero bytes, a hidden one, properties that cannot be read, a second access point of the
    // network in use, and two access points that leave the bus right after the listing. The
    // whole answer, in both written forms, byte for byte.
    const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, 100);
    mock_->add_access_point(wlan, "a1", "Cafe", 30, 1);
    const auto active = mock_->add_access_point(wlan, "a2", "Home", 55, 0, 0, k_wpa_psk_ccmp);
    const auto gone = mock_->add_access_point(wlan, "a3", "Lab", 99, 1, k_wpa_psk_ccmp);
    mock_->add_access_point(wlan, "a4", "Bad \xff\xfe\xe2\x82", 44, 0, k_wpa_psk_ccmp);
    mock_->add_access_point(wlan, "a5", std::string(3, '\0'), 12);
    mock_->add_access_point(wlan, "a6", "", 90, 1, 0, k_wpa_psk_ccmp);
    const auto weak = mock_->add_access_point(wlan, "a7", "Office", 61, 1, 0, k_wpa_psk_ccmp);
    mock_->add_access_point(wlan, "a8", "Home", 80, 0, 0, k_wpa_psk_ccmp);
    mock_->add_access_point(wlan, "a9", "Cafe", 31, 0, 0, 0);
    const auto also_gone = mock_->add_access_point(wlan, "a10", "Garden", 70);
    mock_->drop_property(weak, "org.freedesktop.NetworkManager.AccessPoint", "Strength");
    mock_->drop_property(weak, "org.freedesktop.NetworkManager.AccessPoint", "RsnFlags");
    mock_->set_active_access_point(wlan, active);
    mock_->vanish_after_listing(wlan, {gone, also_gone});

    const auto answer = run("list_networks", {{"rescan", false}});
    const std::string replaced = "Bad \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";  // three U+FFFD
    const std::string networks =
        R"json({"networks":[{"active":true,"security":"WPA2","signal":"55","ssid":"Home"},{"active":false,"security":"WPA","signal":"44","ssid":")json" +
        replaced +
        R"json("},{"active":false,"security":"","signal":"31","ssid":"Cafe"},{"active":false,"security":"","signal":"12","ssid":"\u0000\u0000\u0000"},{"active":false,"security":"WEP","signal":"0","ssid":"Office"}]})json";
    EXPECT_EQ(answer.command_text(),
              R"json({"success":true,"message":"**WiFi Networks** (5 found)\n","data":)json" +
                  networks + "}");
    EXPECT_EQ(answer.api_text(),
              R"json({"data":)json" + networks +
                  R"json(,"message":"**WiFi Networks** (5 found)\n","success":true})json");
    // The vanished ones were listed and are gone: a second list has no trace of them.
    EXPECT_EQ(run("list_networks", {{"rescan", false}}).command_text(), answer.command_text());
}

TEST_F(NetworkOnMock, ListNetworksWaitsOutARefusedScan) {
    EXPECT_EQ(run("list_networks").command_text(),
              R"json({"success":false,"message":"No Wi-Fi device found"})json");
    const auto wlan = mock_->add_device("wlan0", "wlan0", k_wifi, 30);
    mock_->add_access_point(wlan, "guest", "Guest", 60);
    mock_->set_scan_error(wlan, "org.freedesktop.NetworkManager.Device.NotAllowed");

    const auto started = std::chrono::steady_clock::now();
    const auto answer = run("list_networks", {{"rescan", "false"}});  // not a bool: rescans
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(
        answer.command_text(),
        R"json({"success":true,"message":"**WiFi Networks** (1 found)\n","data":{"networks":[{"active":false,"security":"","signal":"60","ssid":"Guest"}]}})json");
    EXPECT_EQ(mock_->scan_requests(wlan), 1u);
    EXPECT_GE(took, 3s);
}

// ---------------------------------------------------------------------------- connect_wifi

class ConnectWifi : public NetworkOnMock {
  protected:
    void SetUp() override {
        NetworkOnMock::SetUp();
        wlan_ = mock_->add_device("wlan0", "wlan0", k_wifi, 30);
        mock_->add_access_point(wlan_, "home", "Home", 70, 1, 0, k_wpa_psk_ccmp);
    }
    std::string wlan_;
};

TEST_F(ConnectWifi, SendsTheProfileAsListedAndSucceedsOnItsOwnActivation) {
    EXPECT_EQ(
        run("connect_wifi", {{"ssid", "Guest"}, {"password", 42}}).command_text(),
        R"json({"success":true,"message":"Connected to Guest","data":{"ssid":"Guest","state":"connected"}})json");
    EXPECT_EQ(run("connect_wifi", {{"ssid", "Home"}, {"password", "hunter22"}}).json()["message"],
              "Connected to Home");
    EXPECT_EQ(
        run("connect_wifi", {{"ssid", "Café"}}).command_text(),
        R"json({"success":true,"message":"Connected to Café","data":{"ssid":"Café","state":"connected"}})json");

    const json wireless_open = {{"mode", {{"s", "infrastructure"}}}};
    const json expected = json::array({
        {{"device", wlan_},
         {"specific_object", "/"},
         {"settings",
          {{"connection", {{"id", {{"s", "Guest"}}}, {"type", {{"s", "802-11-wireless"}}}}},
           {"802-11-wireless",
            {{"mode", {{"s", "infrastructure"}}}, {"ssid", {{"ay", {71, 117, 101, 115, 116}}}}}}}}},
        {{"device", wlan_},
         {"specific_object", "/"},
         {"settings",
          {{"connection", {{"id", {{"s", "Home"}}}, {"type", {{"s", "802-11-wireless"}}}}},
           {"802-11-wireless",
            {{"mode", {{"s", "infrastructure"}}}, {"ssid", {{"ay", {72, 111, 109, 101}}}}}},
           {"802-11-wireless-security",
            {{"key-mgmt", {{"s", "wpa-psk"}}}, {"psk", {{"s", "hunter22"}}}}}}}},
        {{"device", wlan_},
         {"specific_object", "/"},
         {"settings",
          {{"connection", {{"id", {{"s", "Café"}}}, {"type", {{"s", "802-11-wireless"}}}}},
           {"802-11-wireless",
            {{"mode", {{"s", "infrastructure"}}}, {"ssid", {{"ay", {67, 97, 102, 195, 169}}}}}}}}},
    });
    EXPECT_EQ(mock_->activation_requests(), expected);
    EXPECT_EQ(mock_->profile_ids(), (std::vector<std::string>{"Guest", "Home", "Café"}));
}

TEST_F(ConnectWifi, RefusesAMissingSsidBeforeTheBus) {
    for (const json& args : {json::object(), json{{"ssid", nullptr}}, json{{"ssid", 7}},
                             json{{"ssid", ""}}, json::array(), json("Home")}) {
        EXPECT_EQ(run("connect_wifi", args).command_text(),
                  R"json({"success":false,"message":"SSID required"})json")
            << args;
    }
    EXPECT_TRUE(mock_->activation_requests().empty());
}

TEST_F(ConnectWifi, HeldNeedAuthIsAWrongPasswordAndTheProfileGoes) {
    mock_->script_activation({{0, 40, ""}, {50, 50, ""}, {50, 60, ""}});
    EXPECT_EQ(run("connect_wifi", {{"ssid", "Home"}, {"password", "wrong"}}).command_text(),
              R"json({"success":false,"message":"Wrong password for Home"})json");
    EXPECT_TRUE(mock_->profile_ids().empty());
}

TEST_F(ConnectWifi, FailedActivationIsReportedAndTheProfileGoes) {
    mock_->script_activation({{0, 40, ""}, {100, 120, "deactivated"}, {100, 30, "remove"}});
    EXPECT_EQ(run("connect_wifi", {{"ssid", "Home"}, {"password", "secret12"}}).command_text(),
              "{\"success\":false,\"message\":\"Could not connect to Home \u2014 check the "
              "password\"}");
    EXPECT_TRUE(mock_->profile_ids().empty());
}

TEST_F(ConnectWifi, AShortFailureBetweenTwoPollsIsSeenThroughTheSignals) {
    // FAILED for 50 ms with the activation still there, then ACTIVATED on it: polls every
    // 500 ms sample only the ACTIVATED, so only the state signals can report the failure.
    mock_->script_activation({{0, 40, ""}, {700, 120, ""}, {50, 100, "activated"}});
    EXPECT_EQ(run("connect_wifi", {{"ssid", "Home"}, {"password", "secret12"}}).command_text(),
              "{\"success\":false,\"message\":\"Could not connect to Home \u2014 check the "
              "password\"}");
    EXPECT_TRUE(mock_->profile_ids().empty());
}

TEST_F(ConnectWifi, FallingBackToThePreviousNetworkIsNotSuccess) {
    ASSERT_EQ(run("connect_wifi", {{"ssid", "Old"}}).json()["message"], "Connected to Old");
    // A short FAILED, then NetworkManager is back on the old network, all within one poll.
    mock_->script_activation({{0, 40, ""},
                              {50, 60, ""},
                              {50, 120, "deactivated"},
                              {50, 100, "fallback"},
                              {0, 0, "remove"}});
    const auto answer = run("connect_wifi", {{"ssid", "New"}, {"password", "secret12"}});
    EXPECT_EQ(answer.command_text(),
              "{\"success\":false,\"message\":\"Could not connect to New \u2014 check the "
              "password\"}");
    EXPECT_EQ(mock_->profile_ids(), std::vector<std::string>{"Old"});
}

TEST_F(ConnectWifi, AVanishedActivationIsFailureEvenWithoutAnnouncedFailure) {
    ASSERT_EQ(run("connect_wifi", {{"ssid", "Old"}}).json()["message"], "Connected to Old");
    mock_->script_activation({{0, 40, ""}, {100, 100, "fallback"}, {0, 0, "remove"}});
    EXPECT_EQ(run("connect_wifi", {{"ssid", "New"}}).json()["message"],
              "Could not connect to New \u2014 check the password");
    EXPECT_EQ(mock_->profile_ids(), std::vector<std::string>{"Old"});
}

TEST_F(ConnectWifi, SlowNeverActivatingTimesOutAndKeepsTheProfile) {
    mock_->script_activation({{0, 70, ""}});
    EXPECT_EQ(
        run("connect_wifi", {{"ssid", "Home"}, {"password", "secret12"}}).command_text(),
        R"json({"success":false,"message":"Timed out connecting to Home","data":{"ssid":"Home","state":"connecting"}})json");
    EXPECT_EQ(mock_->profile_ids(), std::vector<std::string>{"Home"});
}

// ------------------------------------------------------------- without NetworkManager / bus

class NetworkWithoutNetworkManager : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bus_ = new PrivateBus();
        runner_ = new CommandRunner();
    }
    static void TearDownTestSuite() {
        delete runner_;
        delete bus_;
    }
    static inline PrivateBus* bus_ = nullptr;
    static inline CommandRunner* runner_ = nullptr;
};

TEST_F(NetworkWithoutNetworkManager, EachCommandAnswersItsOwnFailure) {
    const std::string unknown = "org.freedesktop.DBus.Error.ServiceUnknown: ";
    struct Case {
        std::string name;
        json args;
        std::string message_start;
        bool success;
    };
    const Case cases[] = {
        {"wifi_status", json::object(), "Wi-Fi state unavailable: " + unknown, false},
        {"toggle_wifi", {{"enable", true}}, "Toggle failed: " + unknown, false},
        {"disconnect_wifi", json::object(), "No Wi-Fi device found", false},
        {"list_networks", json::object(), "No Wi-Fi device found", false},
        {"connect_wifi", {{"ssid", "Home"}}, "No Wi-Fi device found", false},
        {"network_info", json::object(), "No Wi-Fi device found", false},
        {"forget_network", {{"ssid", "Home"}}, "No saved network named Home", false},
        {"list_saved", json::object(), "**Saved WiFi** (0 found)", true},
        {"list_interfaces", json::object(), "**Interfaces** (0 found)", true},
    };
    for (const auto& c : cases) {
        const json answer = runner_->run(c.name, c.args).json();
        EXPECT_EQ(answer["success"], c.success) << c.name;
        EXPECT_TRUE(answer["message"].get<std::string>().starts_with(c.message_start))
            << c.name << ": " << answer["message"];
        EXPECT_EQ(answer.contains("data"), c.success) << c.name;
    }
}

TEST_F(NetworkWithoutNetworkManager, AnUnreachableBusIsReportedByEveryBusCommand) {
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/devodiz-test/bus", 1);
    struct Case {
        std::string name;
        json args;
    };
    const Case cases[] = {
        {"wifi_status", json::object()},        {"toggle_wifi", {{"state", "on"}}},
        {"disconnect_wifi", json::object()},    {"list_networks", {{"rescan", true}}},
        {"connect_wifi", {{"ssid", "Home"}}},   {"network_info", json::object()},
        {"forget_network", {{"ssid", "Home"}}}, {"list_saved", json::object()},
        {"list_interfaces", json::object()},
    };
    for (const auto& c : cases) {
        const json answer = runner_->run(c.name, c.args).json();
        EXPECT_EQ(answer["success"], false) << c.name;
        EXPECT_TRUE(
            answer["message"].get<std::string>().starts_with("D-Bus system bus unavailable: "))
            << c.name << ": " << answer["message"];
        EXPECT_FALSE(answer.contains("data")) << c.name;
    }
    // Argument errors come first, bus or not.
    EXPECT_EQ(
        runner_->run("toggle_wifi", {{"state", " on"}}).command_text(),
        R"json({"success":false,"message":"Provide 'enable' (bool) or 'state' ('on'/'off')."})json");
    EXPECT_EQ(runner_->run("forget_network", json::object()).command_text(),
              R"json({"success":false,"message":"SSID required"})json");
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_->address().c_str(), 1);
}

}  // namespace
