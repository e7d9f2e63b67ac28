#pragma once

// The peers of the network tests, all started by the tests themselves: a private bus (never the
// machine's own) that the process uses as its system bus, the NetworkManager mock on it, and a
// runtime to run the commands on.

#include "../support/child_process.hpp"
#include "commands/device_command.hpp"
#include "commands/linux_native/dbus/bus_proxy.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"
#include "framework/app_core.hpp"
#include "runtime/runtime.hpp"

#include <nlohmann/json.hpp>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace devodiz::test {

/// A dbus-daemon of its own, set as this process's DBUS_SYSTEM_BUS_ADDRESS while it lives.
class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();
    const std::string& address() const { return address_; }

  private:
    std::unique_ptr<ChildProcess> daemon_;
    std::string address_;
};

/// A step of a scripted activation: wait, then set the device state (0: leave it) and act.
struct ActivationStep {
    std::uint32_t delay_ms;
    std::uint32_t device_state;
    std::string action;  // "", "activated", "deactivated", "fallback", "remove"
};

/// The NetworkManager mock (python-dbusmock with the project's template) on the private bus, and
/// its controls.
class MockNetworkManager {
  public:
    explicit MockNetworkManager(const PrivateBus& bus);
    ~MockNetworkManager();

    /// Back to a NetworkManager without devices, profiles or scripts.
    void reset();

    std::string add_device(const std::string& name, const std::string& interface,
                           std::uint32_t type, std::uint32_t state,
                           const std::string& hw_address = "11:22:33:44:55:66");
    std::string add_access_point(const std::string& device, const std::string& name,
                                 const std::string& ssid_bytes, std::uint8_t strength,
                                 std::uint32_t flags = 0, std::uint32_t wpa = 0,
                                 std::uint32_t rsn = 0);
    void set_active_access_point(const std::string& device, const std::string& access_point);
    void set_ip4_config(const std::string& device, const std::vector<std::string>& addresses,
                        const std::string& gateway);
    void set_device_state(const std::string& device, std::uint32_t state);
    /// Takes a property away so that reading it fails.
    void drop_property(const std::string& path, const std::string& interface,
                       const std::string& name);
    /// Takes an object off the bus while the lists that name it keep it (as for an access point
    /// gone since it was listed).
    void remove_object(const std::string& path);
    /// The device's next access point list still names these, which leave the bus as the list
    /// is answered: gone by the time they are read.
    void vanish_after_listing(const std::string& device,
                              const std::vector<std::string>& access_points);
    void set_wireless_enabled(bool on);
    void set_scan_error(const std::string& device, const std::string& error_name);
    std::uint32_t scan_requests(const std::string& device);
    void set_disconnect_delay(const std::string& device, std::uint32_t delay_ms);
    void hold_radio_off(bool held);
    void script_activation(const std::vector<ActivationStep>& steps);
    nlohmann::json activation_requests();
    /// Saves a profile with "connection" id and type (and an SSID for Wi-Fi ones); its path.
    std::string add_profile(const std::string& id, const std::string& type);
    std::vector<std::string> profile_ids();

  private:
    std::vector<commands::linux_native::dbus::BusValue> control(
        const std::string& method,
        const commands::linux_native::dbus::BusProxy::ArgumentWriter& arguments = {});

    std::unique_ptr<ChildProcess> process_;
    std::optional<commands::linux_native::dbus::SystemBus> bus_;
    std::optional<commands::linux_native::dbus::BusProxy> mock_;
};

/// What a device command answered: its record, or the error text that rejects the call.
struct CommandAnswer {
    std::optional<commands::DeviceRecord> record;
    std::string error;

    /// The record as the command bridge writes it (keys success, message, data).
    std::string command_text() const;
    /// The record as the shell API writes it (every object's keys sorted).
    std::string api_text() const;
    /// The command-bridge form parsed (for looking at single fields).
    nlohmann::json json() const;
};

/// An application handle with a real runtime (no windows), for running device commands.
class CommandRunner {
  public:
    CommandRunner();

    /// Runs a registered device command and waits for its answer (at most 60 s).
    CommandAnswer run(const std::string& name, const nlohmann::json& args);
    /// Starts it and returns at once.
    std::future<CommandAnswer> start(const std::string& name, const nlohmann::json& args);
    runtime::Runtime& runtime() { return app_.runtime(); }

    /// Runs an awaitable on the runtime and waits for it (at most 60 s).
    template <class T>
    T wait(boost::asio::awaitable<T> task) {
        auto done = boost::asio::co_spawn(runtime().io(), std::move(task), boost::asio::use_future);
        if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            throw std::runtime_error("the task did not finish within 60 s");
        }
        return done.get();
    }

  private:
    std::shared_ptr<framework::AppCore> core_;
    framework::AppHandle app_;
};

/// Waits until `done` holds or `limit` passes.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace devodiz::test
