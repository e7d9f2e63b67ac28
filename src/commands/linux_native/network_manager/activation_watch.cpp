#include "commands/linux_native/network_manager/activation_watch.hpp"

#include <sdbus-c++/Message.h>

namespace devodiz::commands::linux_native::network_manager {
namespace {

std::string state_changed_rule(const char* interface) {
    std::string rule = "type='signal',sender='";
    rule.append(nm::k_service).append("',interface='").append(interface);
    rule.append("',member='StateChanged'");
    return rule;
}

}  // namespace

BusResult<ActivationWatch> ActivationWatch::start(dbus::SystemBus& bus, const std::string& device) {
    ActivationWatch watch;
    std::weak_ptr<Announced> into = watch.announced_;
    // Object paths hold only [A-Za-z0-9_/], so the device path needs no quoting in the rule.
    auto device_watch =
        bus.watch_signals(state_changed_rule(nm::k_device_interface) + ",path='" + device + "'",
                          [into](sdbus::Message& signal) {
                              std::uint32_t state = 0;
                              signal >> state;
                              if (auto announced = into.lock(); announced && signal) {
                                  announced->device_states.push_back(state);
                              }
                          });
    if (!device_watch) {
        return std::unexpected(std::move(device_watch.error()));
    }
    auto activation_watch = bus.watch_signals(
        state_changed_rule(nm::k_active_connection_interface), [into](sdbus::Message& signal) {
            std::uint32_t state = 0;
            signal >> state;
            if (auto announced = into.lock(); announced && signal) {
                announced->activation_states.emplace_back(signal.getPath(), state);
            }
        });
    if (!activation_watch) {
        return std::unexpected(std::move(activation_watch.error()));
    }
    watch.device_watch_ = std::move(*device_watch);
    watch.activation_watch_ = std::move(*activation_watch);
    return watch;
}

ActivationWatch::Announced ActivationWatch::take(dbus::SystemBus& bus) {
    bus.dispatch_pending();
    Announced taken = std::move(*announced_);
    *announced_ = Announced{};
    return taken;
}

}  // namespace devodiz::commands::linux_native::network_manager
