#include "commands/linux_native/activation_tracker.hpp"
#include "commands/linux_native/activation_watch.hpp"
#include "commands/linux_native/connection_settings.hpp"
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

constexpr auto k_poll_interval = 500ms;
constexpr int k_polls = 50;

struct Session {
    std::optional<SystemBus> bus;
    std::optional<ActivationWatch> watch;  // none when signals could not be watched
    std::optional<Activation> activation;
    std::string device;

    /// The watch first: it refers to the connection.
    void close() {
        watch.reset();
        bus.reset();
    }
};

/// Opens the bus, finds the device and asks NetworkManager to add and activate the profile; an
/// answer means the call ends here.
std::optional<Native> start_activation(Session& session, const std::string& ssid,
                                       const std::string& password) {
    auto bus = SystemBus::open();
    if (!bus) {
        return bus_failure(k_bus_unavailable, bus.error());
    }
    session.bus.emplace(std::move(*bus));
    auto root = NetworkManagerProxy::create(*session.bus);
    if (!root) {
        return bus_failure(k_nm_unavailable, root.error());
    }
    auto device = wifi_device(*session.bus);
    if (!device) {
        return Native::err(k_no_wifi_device);
    }
    // Subscribed before the request so that no state change of the activation is missed. Without
    // the watch the polls still decide, only blind to short states.
    if (auto watch = ActivationWatch::start(*session.bus, *device)) {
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

ActivationOutcome poll_once(Session& session, ActivationTracker& tracker) {
    SystemBus& bus = *session.bus;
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
    Session session;
    std::optional<Native> answer =
        co_await runtime.spawn_blocking([&] { return start_activation(session, ssid, password); });
    if (!answer) {
        ActivationTracker tracker(session.activation->active_connection);
        asio::steady_timer wait(co_await asio::this_coro::executor);
        ActivationOutcome outcome = ActivationOutcome::pending;
        for (int poll = 0; poll < k_polls && outcome == ActivationOutcome::pending; ++poll) {
            wait.expires_after(k_poll_interval);
            co_await wait.async_wait(asio::use_awaitable);
            outcome = co_await runtime.spawn_blocking([&] { return poll_once(session, tracker); });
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
            case ActivationOutcome::wrong_password:
                co_await runtime.spawn_blocking(
                    [&] { forget_new_profile(*session.bus, session.activation->profile); });
                answer =
                    Native::err(outcome == ActivationOutcome::failed
                                    ? "Could not connect to " + ssid + " \u2014 check the password"
                                    : "Wrong password for " + ssid);
                break;
        }
    }
    co_await runtime.spawn_blocking([&] { session.close(); });  // closing may flush: off the tasks
    co_return std::move(*answer);
}

}  // namespace devodiz::commands::linux_native
