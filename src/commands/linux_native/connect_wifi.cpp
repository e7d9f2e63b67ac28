#include "commands/linux_native/activation_tracker.hpp"
#include "commands/linux_native/activation_watch.hpp"
#include "commands/linux_native/bus_work.hpp"
#include "commands/linux_native/connection_settings.hpp"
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

constexpr auto k_poll_interval = 500ms;
constexpr int k_polls = 50;

/// What the polls need of the activation, kept across them.
struct Join {
    std::optional<ActivationWatch> watch;  // none when signals could not be watched
    std::optional<Activation> activation;
    std::string device;
};

/// Finds the device and asks NetworkManager to add and activate the profile; an answer means
/// the call ends here.
std::optional<Native> start_activation(SystemBus& bus, Join& session, const std::string& ssid,
                                       const std::string& password) {
    auto root = NetworkManagerProxy::create(bus);
    if (!root) {
        return bus_failure(k_nm_unavailable, root.error());
    }
    auto device = wifi_device(bus);
    if (!device) {
        return Native::err(k_no_wifi_device);
    }
    // Subscribed before the request so that no state change of the activation is missed. Without
    // the watch the polls still decide, only blind to short states.
    if (auto watch = ActivationWatch::start(bus, *device)) {
        session.watch.emplace(std::move(*watch));
    }
    // "/" as the specific object lets NetworkManager choose the access point.
    auto activation = root->add_and_activate_connection(wifi_connection_settings(ssid, password),
                                                        *device, nm::k_no_object);
    if (!activation) {
        return bus_failure("Failed: ", activation.error());
    }
    session.activation = std::move(*activation);
    session.device = std::move(*device);
    return std::nullopt;
}

ActivationOutcome poll_once(SystemBus& bus, Join& session, ActivationTracker& tracker) {
    const std::string& own = session.activation->active_connection;
    if (session.watch) {
        auto announced = session.watch->take(bus);
        for (auto state : announced.device_states) {
            tracker.device_state_announced(state);
        }
        for (const auto& [path, state] : announced.activation_states) {
            if (path == own) {
                tracker.activation_state_announced(state);
            }
        }
    }
    ActivationSample sample;
    if (auto proxy = NmDeviceProxy::create(bus, session.device)) {  // fresh: reads the state of now
        if (auto state = proxy->state()) {
            sample.device_state = *state;
        }
        if (auto current = proxy->active_connection()) {
            sample.device_activation = *current;
        }
    }
    if (auto activation = NmActiveConnectionProxy::create(bus, own)) {
        auto state = activation->state();
        if (state) {
            sample.activation_state = *state;
        } else {
            sample.activation_gone = names_missing_object(state.error());
        }
    }
    return tracker.poll(sample);
}

}  // namespace

NativeTask connect_wifi(runtime::Runtime& runtime, std::string ssid, std::string password) {
    if (ssid.empty()) {
        co_return Native::err("SSID required");
    }
    BusSession<Join> session(runtime, k_network_queries);
    auto starting = [&ssid, &password](SystemBus& bus, Join& join) {
        return start_activation(bus, join, ssid, password);
    };
    std::optional<Native> answer =
        co_await session.start(starting, runtime::k_network_activation_deadline);
    if (!answer) {
        ActivationTracker tracker(session.state().activation->active_connection);
        asio::steady_timer wait(co_await asio::this_coro::executor);
        ActivationOutcome outcome = ActivationOutcome::pending;
        for (int poll = 0; poll < k_polls && outcome == ActivationOutcome::pending; ++poll) {
            wait.expires_after(k_poll_interval);
            co_await wait.async_wait(asio::use_awaitable);
            auto polling = [&tracker](SystemBus& bus, Join& join) {
                return poll_once(bus, join, tracker);
            };
            outcome = co_await session.step(polling);
        }
        switch (outcome) {
            case ActivationOutcome::connected:
                answer = Native::ok("Connected to " + ssid,
                                    nlohmann::json{{"ssid", ssid}, {"state", "connected"}});
                break;
            case ActivationOutcome::pending:
                // Still under way: the profile stays with NetworkManager, which may yet finish.
                answer = Native{false, "Timed out connecting to " + ssid,
                                nlohmann::json{{"ssid", ssid}, {"state", "connecting"}}};
                break;
            case ActivationOutcome::failed:
            case ActivationOutcome::wrong_password: {
                auto forgetting = [](SystemBus& bus, Join& join) {
                    forget_new_profile(bus, join.activation->profile);
                };
                co_await session.step(forgetting);
                answer =
                    Native::err(outcome == ActivationOutcome::failed
                                    ? "Could not connect to " + ssid + " \u2014 check the password"
                                    : "Wrong password for " + ssid);
                break;
            }
        }
    }
    co_await session.close();
    co_return std::move(*answer);
}

}  // namespace devodiz::commands::linux_native
