#include "commands/linux_native/dbus/system_bus.hpp"

#include "commands/linux_native/dbus/awaited_call.hpp"

#include <sdbus-c++/Error.h>
#include <sdbus-c++/IConnection.h>
#include <sdbus-c++/Message.h>

namespace devodiz::commands::linux_native::dbus {

SystemBus::SystemBus(std::unique_ptr<sdbus::IConnection> connection, Clock::time_point deadline)
    : connection_(std::move(connection)),
      deadline_(std::make_shared<Clock::time_point>(deadline)),
      call_watch_(std::make_shared<CallWatch>()) {}

SystemBus::SystemBus(SystemBus&&) noexcept = default;
SystemBus& SystemBus::operator=(SystemBus&&) noexcept = default;
SystemBus::~SystemBus() = default;

std::expected<SystemBus, BusError> SystemBus::open(Clock::time_point deadline) {
    try {
        return SystemBus(sdbus::createSystemBusConnection(), deadline);
    } catch (const sdbus::Error& e) {
        return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(BusError::local(e));
    }
}

std::expected<std::shared_ptr<void>, BusError> SystemBus::watch_signals(const std::string& rule,
                                                                        SignalHandler on_signal) {
    try {
        // The handler runs from the library's message dispatch, a C callback: nothing may escape.
        auto slot = connection_->addMatch(
            rule, [on_signal = std::move(on_signal)](sdbus::Message& message) noexcept {
                try {
                    on_signal(message);
                } catch (...) {
                    // A signal that cannot be read carries nothing the watch can use.
                }
            });
        return std::shared_ptr<void>(std::move(slot));
    } catch (const sdbus::Error& e) {
        return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(BusError::local(e));
    }
}

void SystemBus::dispatch_pending() {
    try {
        while (connection_->processPendingRequest()) {
        }
    } catch (const std::exception&) {
        // A broken connection shows up at the next call, which reports it.
    }
}

std::uint64_t time_left(SystemBus::Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - SystemBus::Clock::now());
    return left.count() < 1 ? 1 : static_cast<std::uint64_t>(left.count());
}

}  // namespace devodiz::commands::linux_native::dbus
