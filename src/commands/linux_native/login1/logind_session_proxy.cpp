#include "commands/linux_native/login1/logind_session_proxy.hpp"

#include <sdbus-c++/Message.h>

namespace devodiz::commands::linux_native::login1 {
namespace {

constexpr const char* k_service = "org.freedesktop.login1";
constexpr const char* k_own_session = "/org/freedesktop/login1/session/auto";
constexpr const char* k_session_interface = "org.freedesktop.login1.Session";

}  // namespace

std::expected<LogindSessionProxy, dbus::BusError> LogindSessionProxy::create(dbus::SystemBus& bus) {
    auto session = dbus::BusProxy::create(bus, k_service, k_own_session, k_session_interface,
                                          dbus::BusProxy::Reads::each_from_the_bus);
    if (!session) {
        return std::unexpected(session.error());
    }
    return LogindSessionProxy(std::move(*session));
}

std::expected<void, dbus::BusError> LogindSessionProxy::set_brightness(const std::string& subsystem,
                                                                       const std::string& name,
                                                                       std::uint32_t level) {
    auto reply = session_.call(
        "SetBrightness", [&](sdbus::MethodCall& call) { call << subsystem << name << level; });
    if (!reply) {
        return std::unexpected(reply.error());
    }
    return {};
}

}  // namespace devodiz::commands::linux_native::login1
