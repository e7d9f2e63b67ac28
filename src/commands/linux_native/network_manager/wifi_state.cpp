#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"
#include "commands/linux_native/network_manager/nm_values.hpp"

namespace devodiz::commands::linux_native::network_manager {
namespace {

/// The SSID of the device's active access point; empty when there is none or it is unreadable.
BusStep<std::string> active_ssid(dbus::SystemBus& bus, std::string device) {
    auto wireless = NmWirelessProxy::create(bus, device);
    if (!wireless) {
        co_return "";
    }
    auto access_point_path = co_await wireless->active_access_point();
    if (!access_point_path || *access_point_path == nm::k_no_object) {
        co_return "";
    }
    auto access_point = NmAccessPointProxy::create(bus, *access_point_path);
    if (!access_point) {
        co_return "";
    }
    auto ssid = co_await access_point->ssid();
    co_return ssid ? ssid_text(*ssid) : "";
}

dbus::Native status_answer(bool wifi_on, std::optional<std::uint32_t> device_state,
                           const std::string& ssid) {
    const bool connected =
        !ssid.empty() && (!device_state || *device_state == nm::k_state_activated);
    const bool connecting = device_state && *device_state >= nm::k_state_prepare &&
                            *device_state <= nm::k_state_secondaries;

    std::string state = "disconnected";
    if (!wifi_on) {
        state = "off";
    } else if (connected) {
        state = "connected";
    } else if (connecting) {
        state = "connecting";
    } else if (device_state == nm::k_state_unavailable) {
        state = "enabling";
    }

    // The message puts connection before the radio, unlike the state: a radio reported off with
    // a device still activated reads "off" beside "Connected to".
    std::string message = "WiFi: Off";
    if (connected) {
        message = "WiFi: Connected to " + ssid;
    } else if (connecting) {
        message = "WiFi: Connecting to " + (ssid.empty() ? std::string("network") : ssid);
    } else if (wifi_on) {
        message = "WiFi: Not connected";
    }

    nlohmann::json data = {
        {"active_network", connected ? nlohmann::json(ssid) : nlohmann::json(nullptr)},
        {"connected", connected},
        {"connecting", connecting},
        {"device_state", device_state ? nlohmann::json(*device_state) : nlohmann::json(nullptr)},
        {"ssid", ssid},
        {"state", state},
        {"wifi_on", wifi_on},
    };
    return dbus::Native::ok(std::move(message), std::move(data));
}

dbus::NativeTask read_wifi_status(dbus::SystemBus& bus) {
    auto root = NetworkManagerProxy::create(bus);
    if (!root) {
        co_return dbus::bus_failure(k_nm_unavailable, root.error());
    }
    auto wifi_on = co_await root->wireless_enabled();
    if (!wifi_on) {
        co_return dbus::bus_failure("Wi-Fi state unavailable: ", wifi_on.error());
    }
    std::optional<std::uint32_t> device_state;
    std::string ssid;
    if (auto device = co_await wifi_device(bus)) {
        device_state = co_await wifi_device_state(bus, *device);
        ssid = co_await active_ssid(bus, *device);
    }
    co_return status_answer(*wifi_on, device_state, ssid);
}

}  // namespace

dbus::NativeTask wifi_status(runtime::Runtime& runtime) {
    const dbus::AwaitedBusWork work = read_wifi_status;
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
