#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>

namespace devodiz::commands::linux_native {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

constexpr auto k_read_back_wait = 300ms;
constexpr int k_read_backs = 5;

std::string on_off(bool on) {
    return on ? "ON" : "OFF";
}

/// The connection and the root proxy, kept across the read-backs (proxy dropped first).
struct Session {
    std::optional<SystemBus> bus;
    std::optional<NetworkManagerProxy> root;

    /// Proxy first: it refers to the connection.
    void close() {
        root.reset();
        bus.reset();
    }
};

/// Opens the bus and writes the switch; an answer means the call ends here.
std::optional<Native> write_switch(Session& session, bool enable) {
    auto bus = SystemBus::open();
    if (!bus) {
        return bus_failure(k_bus_unavailable, bus.error());
    }
    session.bus.emplace(std::move(*bus));
    auto root = NetworkManagerProxy::create(*session.bus);
    if (!root) {
        return bus_failure(k_nm_unavailable, root.error());
    }
    session.root.emplace(std::move(*root));
    if (auto written = session.root->set_wireless_enabled(enable); !written) {
        return bus_failure("Toggle failed: ", written.error());
    }
    return std::nullopt;
}

}  // namespace

NativeTask toggle_wifi(runtime::Runtime& runtime, bool enable) {
    Session session;
    std::optional<Native> answer =
        co_await runtime.spawn_blocking([&] { return write_switch(session, enable); });
    if (!answer) {
        // Another part of the system (rfkill, a kill switch, power management) may switch the
        // radio back: watch it for a while before reporting success.
        bool observed = enable;
        asio::steady_timer wait(co_await asio::this_coro::executor);
        for (int i = 0; i < k_read_backs; ++i) {
            wait.expires_after(k_read_back_wait);
            co_await wait.async_wait(asio::use_awaitable);
            auto read =
                co_await runtime.spawn_blocking([&] { return session.root->wireless_enabled(); });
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
            answer = Native::ok("WiFi turned " + on_off(enable), data);
        } else {
            answer = Native{false,
                            "WiFi was turned " + on_off(enable) +
                                " but the system switched it back " + on_off(observed) +
                                " (rfkill soft block, hardware kill switch, or a power-management "
                                "service)",
                            data};
        }
    }
    co_await runtime.spawn_blocking([&] { session.close(); });  // closing may flush: off the tasks
    co_return std::move(*answer);
}

}  // namespace devodiz::commands::linux_native
