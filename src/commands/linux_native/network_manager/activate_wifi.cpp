#include "commands/linux_native/network_manager/activation_tracker.hpp"
#include "commands/linux_native/network_manager/activation_watch.hpp"
#include "commands/linux_native/network_manager/connection_settings.hpp"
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

constexpr auto k_poll_interval = 500ms;
constexpr int k_polls = 50;

/// What the polls need of the activation.
struct Join {
    std::optional<ActivationWatch> watch;  // none when signals could not be watched
    Activation activation;
    std::string device;
};

/// Finds the device and asks NetworkManager to add and activate the profile; an answer (a
/// failure) means the call ends here.
BusStep<std::expected<Join, dbus::Native>> start_activation(dbus::SystemBus& bus, std::string ssid,
                                                            std::string password) {
    auto root = NetworkManagerProxy::create(bus);
    if (!root) {
        co_return std::unexpected(dbus::bus_failure(k_nm_unavailable, root.error()));
    }
    auto device = co_await wifi_device(bus);
    if (!device) {
        co_return std::unexpected(dbus::Native::err(k_no_wifi_device));
    }
    Join join;
    // Subscribed before the request so that no state change of the activation is missed. Without
    // the watch the polls still decide, only blind to short states.
    if (auto watch = ActivationWatch::start(bus, *device)) {
        join.watch.emplace(std::move(*watch));
    }
    // "/" as the specific object lets NetworkManager choose the access point.
    auto activation = co_await root->add_and_activate_connection(
        wifi_connection_settings(ssid, password), *device, nm::k_no_object);
    if (!activation) {
        co_return std::unexpected(dbus::bus_failure("Failed: ", activation.error()));
    }
    join.activation = std::move(*activation);
    join.device = std::move(*device);
    co_return join;
}

BusStep<ActivationOutcome> poll_once(dbus::SystemBus& bus, Join& join, ActivationTracker& tracker) {
    const std::string& own = join.activation.active_connection;
    if (join.watch) {
        auto announced = join.watch->take(bus);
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
    if (auto proxy = NmDeviceProxy::create(bus, join.device)) {  // fresh: reads the state of now
        if (auto state = co_await proxy->state()) {
            sample.device_state = *state;
        }
        if (auto current = co_await proxy->active_connection()) {
            sample.device_activation = *current;
        }
    }
    if (auto activation = NmActiveConnectionProxy::create(bus, own)) {
        auto state = co_await activation->state();
        if (state) {
            sample.activation_state = *state;
        } else {
            sample.activation_gone = names_missing_object(state.error());
        }
    }
    co_return tracker.poll(sample);
}

/// Starts the activation under its own deadline, then polls it, each poll (and the removal of a
/// profile that failed) under a query deadline.
dbus::NativeTask join_network(dbus::SystemBus& bus, std::string ssid, std::string password) {
    auto started = co_await start_activation(bus, ssid, password);
    if (!started) {
        co_return std::move(started.error());
    }
    Join& join = *started;
    ActivationTracker tracker(join.activation.active_connection);
    asio::steady_timer wait(co_await asio::this_coro::executor);
    ActivationOutcome outcome = ActivationOutcome::pending;
    for (int poll = 0; poll < k_polls && outcome == ActivationOutcome::pending; ++poll) {
        wait.expires_after(k_poll_interval);
        co_await wait.async_wait(asio::use_awaitable);
        bus.set_deadline(dbus::SystemBus::Clock::now() + runtime::k_network_query_deadline);
        outcome = co_await poll_once(bus, join, tracker);
    }
    switch (outcome) {
        case ActivationOutcome::connected:
            co_return dbus::Native::ok("Connected to " + ssid,
                                       nlohmann::json{{"ssid", ssid}, {"state", "connected"}});
        case ActivationOutcome::pending:
            // Still under way: the profile stays with NetworkManager, which may yet finish.
            co_return dbus::Native{false, "Timed out connecting to " + ssid,
                                   nlohmann::json{{"ssid", ssid}, {"state", "connecting"}}};
        case ActivationOutcome::failed:
        case ActivationOutcome::wrong_password:
            break;
    }
    bus.set_deadline(dbus::SystemBus::Clock::now() + runtime::k_network_query_deadline);
    co_await forget_new_profile(bus, join.activation.profile);
    co_return dbus::Native::err(outcome == ActivationOutcome::failed
                                    ? "Could not connect to " + ssid + " \u2014 check the password"
                                    : "Wrong password for " + ssid);
}

}  // namespace

dbus::NativeTask connect_wifi(runtime::Runtime& runtime, std::string ssid, std::string password) {
    if (ssid.empty()) {
        co_return dbus::Native::err("SSID required");
    }
    // Captured by reference: g++ 12 destroys the by-value captures of a lambda handed to a
    // coroutine twice.
    const dbus::AwaitedBusWork work = [&ssid, &password](dbus::SystemBus& bus) {
        return join_network(bus, ssid, password);
    };
    co_return co_await dbus::with_awaited_bus(runtime, k_network_activation, work);
}

}  // namespace devodiz::commands::linux_native::network_manager
