#pragma once

#include "commands/linux_native/dbus/system_bus.hpp"
#include "commands/linux_native/network_manager/nm_access.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace devodiz::commands::linux_native::network_manager {

/// Collects the state changes NetworkManager announces (StateChanged signals) for one device and
/// for every activation, so that a poll also learns of states that came and went between two
/// samples.
class ActivationWatch {
  public:
    struct Announced {
        std::vector<std::uint32_t> device_states;
        std::vector<std::pair<std::string, std::uint32_t>> activation_states;  // path, state
    };

    /// Subscribes on `bus` before the activation is requested, so nothing is missed.
    static BusResult<ActivationWatch> start(dbus::SystemBus& bus, const std::string& device);

    /// Handles what has arrived on `bus` and hands over what was announced since the last call.
    Announced take(dbus::SystemBus& bus);

  private:
    ActivationWatch() : announced_(std::make_shared<Announced>()) {}
    std::shared_ptr<Announced> announced_;  // filled by the signal handlers, inside take()
    std::shared_ptr<void> device_watch_;
    std::shared_ptr<void> activation_watch_;
};

}  // namespace devodiz::commands::linux_native::network_manager
