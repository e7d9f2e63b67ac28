#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_list.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"
#include "commands/linux_native/network_manager/nm_values.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>

namespace devodiz::commands::linux_native::network_manager {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

constexpr auto k_scan_wait = 3s;  // NetworkManager offers no end-of-scan answer worth waiting on

dbus::NativeTask read_networks(dbus::SystemBus& bus, NmWirelessProxy& wireless) {
    const auto active = co_await wireless.active_access_point();
    const auto paths =
        (co_await wireless.get_all_access_points()).value_or(std::vector<std::string>{});
    NetworkList list;
    for (const auto& path : paths) {
        const bool is_active = active && *active == path;
        auto access_point = NmAccessPointProxy::create(bus, path);
        if (!access_point) {
            continue;
        }
        const auto bytes = (co_await access_point->ssid()).value_or(std::vector<std::uint8_t>{});
        std::string ssid = ssid_text(bytes);
        if (ssid.empty()) {
            continue;  // hidden, or gone since the listing
        }
        const std::uint8_t strength = (co_await access_point->strength()).value_or(0);
        const std::uint32_t flags = (co_await access_point->flags()).value_or(0);
        const std::uint32_t wpa = (co_await access_point->wpa_flags()).value_or(0);
        const std::uint32_t rsn = (co_await access_point->rsn_flags()).value_or(0);
        list.add(is_active, std::move(ssid), strength, ap_security(flags, wpa, rsn));
    }
    std::string message = "**WiFi Networks** (" + std::to_string(list.size()) + " found)\n";
    co_return dbus::Native::ok(std::move(message),
                               nlohmann::json{{"networks", list.sorted_entries()}});
}

/// Finds the Wi-Fi device, asks for a scan and waits for it when `rescan`, then lists what
/// NetworkManager knows under a query deadline of its own.
dbus::NativeTask scan_and_list(dbus::SystemBus& bus, bool rescan) {
    auto device = co_await wifi_device(bus);
    if (!device) {
        co_return dbus::Native::err(k_no_wifi_device);
    }
    auto wireless = NmWirelessProxy::create(bus, *device);
    if (!wireless) {
        co_return dbus::bus_failure("Wi-Fi device error: ", wireless.error());
    }
    if (rescan) {
        // A refused scan (one already running, say) changes nothing: the list is what
        // NetworkManager knows after the wait.
        (void)co_await wireless->request_scan();
        asio::steady_timer wait(co_await asio::this_coro::executor, k_scan_wait);
        co_await wait.async_wait(asio::use_awaitable);
    }
    bus.set_deadline(dbus::SystemBus::Clock::now() + runtime::k_network_query_deadline);
    co_return co_await read_networks(bus, *wireless);
}

}  // namespace

dbus::NativeTask list_networks(runtime::Runtime& runtime, bool rescan) {
    const dbus::AwaitedBusWork work = [rescan](dbus::SystemBus& bus) {
        return scan_and_list(bus, rescan);
    };
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
