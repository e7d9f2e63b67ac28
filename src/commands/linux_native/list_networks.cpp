#include "commands/linux_native/bus_work.hpp"
#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_list.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"
#include "commands/linux_native/nm_values.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>

namespace devodiz::commands::linux_native {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

constexpr auto k_scan_wait = 3s;  // NetworkManager offers no end-of-scan answer worth waiting on

/// The Wi-Fi device's proxy, kept across the scan wait.
struct Scan {
    std::optional<NmWirelessProxy> wireless;
};

std::optional<Native> open_device(SystemBus& bus, Scan& session, bool rescan) {
    auto device = wifi_device(bus);
    if (!device) {
        return Native::err(k_no_wifi_device);
    }
    auto wireless = NmWirelessProxy::create(bus, *device);
    if (!wireless) {
        return bus_failure("Wi-Fi device error: ", wireless.error());
    }
    session.wireless.emplace(std::move(*wireless));
    if (rescan) {
        // A refused scan (one already running, say) changes nothing: the list is what
        // NetworkManager knows after the wait.
        (void)session.wireless->request_scan();
    }
    return std::nullopt;
}

Native read_networks(SystemBus& bus, Scan& session) {
    const auto active = session.wireless->active_access_point();
    const auto paths =
        session.wireless->get_all_access_points().value_or(std::vector<std::string>{});
    NetworkList list;
    for (const auto& path : paths) {
        const bool is_active = active && *active == path;
        auto access_point = NmAccessPointProxy::create(bus, path);
        if (!access_point) {
            continue;
        }
        const auto bytes = access_point->ssid().value_or(std::vector<std::uint8_t>{});
        std::string ssid = ssid_text(bytes);
        if (ssid.empty()) {
            continue;  // hidden, or gone since the listing
        }
        const std::uint8_t strength = access_point->strength().value_or(0);
        const std::uint32_t flags = access_point->flags().value_or(0);
        const std::uint32_t wpa = access_point->wpa_flags().value_or(0);
        const std::uint32_t rsn = access_point->rsn_flags().value_or(0);
        list.add(is_active, std::move(ssid), strength, ap_security(flags, wpa, rsn));
    }
    std::string message = "**WiFi Networks** (" + std::to_string(list.size()) + " found)\n";
    return Native::ok(std::move(message), nlohmann::json{{"networks", list.sorted_entries()}});
}

}  // namespace

NativeTask list_networks(runtime::Runtime& runtime, bool rescan) {
    BusSession<Scan> session(runtime, k_network_queries);
    auto opening = [rescan](SystemBus& bus, Scan& scan) { return open_device(bus, scan, rescan); };
    std::optional<Native> answer = co_await session.start(opening);
    if (!answer) {
        if (rescan) {
            asio::steady_timer wait(co_await asio::this_coro::executor, k_scan_wait);
            co_await wait.async_wait(asio::use_awaitable);
        }
        answer = co_await session.step(read_networks);
    }
    co_await session.close();
    co_return std::move(*answer);
}

}  // namespace devodiz::commands::linux_native
