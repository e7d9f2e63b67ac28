#include "commands/linux_native/bluez/bluez_object.hpp"

#include "commands/linux_native/dbus/bus_proxy.hpp"

#include <sdbus-c++/Error.h>
#include <sdbus-c++/IProxy.h>
#include <sdbus-c++/Message.h>

#include <cstdint>

namespace devodiz::commands::linux_native::bluez {
namespace {

constexpr const char* k_service = "org.bluez";
constexpr const char* k_properties_interface = "org.freedesktop.DBus.Properties";

std::uint64_t microseconds(std::chrono::seconds time_limit) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(time_limit).count());
}

}  // namespace

BluezObject::BluezObject(std::unique_ptr<sdbus::IProxy> proxy, std::string path,
                         std::string interface)
    : proxy_(std::move(proxy)), path_(std::move(path)), interface_(std::move(interface)) {}

BluezObject::BluezObject(BluezObject&&) noexcept = default;
BluezObject& BluezObject::operator=(BluezObject&&) noexcept = default;
BluezObject::~BluezObject() = default;

BusResult<BluezObject> BluezObject::create(SystemBus& bus, const std::string& path,
                                           std::string interface) {
    try {
        auto proxy = sdbus::createProxy(bus.connection(), k_service, path);
        return BluezObject(std::move(proxy), path, std::move(interface));
    } catch (const sdbus::Error& e) {
        return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(BusError::local(e));
    }
}

BusResult<std::vector<BusValue>> BluezObject::call_on(const std::string& interface,
                                                      const std::string& method,
                                                      std::chrono::seconds time_limit,
                                                      const ArgumentWriter& arguments) {
    try {
        auto message = proxy_->createMethodCall(interface, method);
        if (arguments) {
            arguments(message);
        }
        auto reply = proxy_->callMethod(message, microseconds(time_limit));
        return dbus::read_bus_values(reply);
    } catch (const sdbus::Error& e) {
        return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(BusError::local(e));
    }
}

BusResult<std::vector<BusValue>> BluezObject::call(const std::string& method,
                                                   std::chrono::seconds time_limit,
                                                   const ArgumentWriter& arguments) {
    return call_on(interface_, method, time_limit, arguments);
}

BusResult<BusValue> BluezObject::property(const std::string& name) {
    return dbus::single_value(
        call_on(k_properties_interface, "Get", runtime::k_bluez_query_deadline,
                [&](sdbus::MethodCall& message) { message << interface_ << name; }));
}

BusResult<BusValue> BluezObject::all_properties() {
    auto all = dbus::single_value(
        call_on(k_properties_interface, "GetAll", runtime::k_bluez_query_deadline,
                [&](sdbus::MethodCall& message) { message << interface_; }));
    if (all && !all->signature().starts_with("a{s")) {
        return std::unexpected(BusError{"org.freedesktop.DBus.Error.InvalidSignature",
                                        "The properties came as " + all->signature()});
    }
    return all;
}

BusResult<void> BluezObject::set_property(const std::string& name,
                                          const ArgumentWriter& variant_value) {
    auto reply = call_on(k_properties_interface, "Set", runtime::k_bluez_query_deadline,
                         [&](sdbus::MethodCall& message) {
                             message << interface_ << name;
                             variant_value(message);
                         });
    if (!reply) {
        return std::unexpected(std::move(reply.error()));
    }
    return {};
}

}  // namespace devodiz::commands::linux_native::bluez
