#include "commands/linux_native/bus_work.hpp"
#include "commands/linux_native/network_failure.hpp"
#include "commands/linux_native/network_operations.hpp"
#include "commands/linux_native/nm_access.hpp"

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

/// The root proxy, kept across the read-backs.
struct Radio {
    std::optional<NetworkManagerProxy> root;
};

/// Writes the switch; an answer means the call ends here.
std::optional<Native> write_switch(SystemBus& bus, Radio& session, bool enable) {
    auto root = NetworkManagerProxy::create(bus);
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
    BusSession<Radio> session(runtime, k_network_queries);
    auto writing = [enable](SystemBus& bus, Radio& radio) {
        return write_switch(bus, radio, enable);
    };
    std::optional<Native> answer = co_await session.start(writing);
    if (!answer) {
        // Another part of the system (rfkill, a kill switch, power management) may switch the
        // radio back: watch it for a while before reporting success.
        bool observed = enable;
        asio::steady_timer wait(co_await asio::this_coro::executor);
        for (int i = 0; i < k_read_backs; ++i) {
            wait.expires_after(k_read_back_wait);
            co_await wait.async_wait(asio::use_awaitable);
            auto reading = [](SystemBus&, Radio& radio) { return radio.root->wireless_enabled(); };
            auto read = co_await session.step(reading);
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
    co_await session.close();
    co_return std::move(*answer);
}

}  // namespace devodiz::commands::linux_native
