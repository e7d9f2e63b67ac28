#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "commands/linux_native/network_manager/network_failure.hpp"
#include "commands/linux_native/network_manager/network_operations.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>

namespace devodiz::commands::linux_native::network_manager {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

constexpr auto k_read_back_wait = 300ms;
constexpr int k_read_backs = 5;

std::string on_off(bool on) {
    return on ? "ON" : "OFF";
}

/// Writes the switch, then reads it back a few times, each read under a query deadline of its
/// own.
dbus::NativeTask switch_radio(dbus::SystemBus& bus, bool enable) {
    auto root = NetworkManagerProxy::create(bus);
    if (!root) {
        co_return dbus::bus_failure(k_nm_unavailable, root.error());
    }
    if (auto written = co_await root->set_wireless_enabled(enable); !written) {
        co_return dbus::bus_failure("Toggle failed: ", written.error());
    }
    // Another part of the system (rfkill, a kill switch, power management) may switch the radio
    // back: watch it for a while before reporting success.
    bool observed = enable;
    asio::steady_timer wait(co_await asio::this_coro::executor);
    for (int i = 0; i < k_read_backs; ++i) {
        wait.expires_after(k_read_back_wait);
        co_await wait.async_wait(asio::use_awaitable);
        bus.set_deadline(dbus::SystemBus::Clock::now() + runtime::k_network_query_deadline);
        auto read = co_await root->wireless_enabled();
        if (read) {
            observed = *read;
            if (observed != enable) {
                break;
            }
        }
    }
    const nlohmann::json data = {
        {"requested", enable}, {"reverted", observed != enable}, {"wifi_on", observed}};
    if (observed == enable) {
        co_return dbus::Native::ok("WiFi turned " + on_off(enable), data);
    }
    co_return dbus::Native{false,
                           "WiFi was turned " + on_off(enable) +
                               " but the system switched it back " + on_off(observed) +
                               " (rfkill soft block, hardware kill switch, or a power-management "
                               "service)",
                           data};
}

}  // namespace

dbus::NativeTask toggle_wifi(runtime::Runtime& runtime, bool enable) {
    const dbus::AwaitedBusWork work = [enable](dbus::SystemBus& bus) {
        return switch_radio(bus, enable);
    };
    co_return co_await dbus::with_awaited_bus(runtime, k_network_queries, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
