#include "commands/linux_native/bluez/bluez_proxies.hpp"

#include <sdbus-c++/Message.h>
#include <sdbus-c++/Types.h>

namespace devodiz::commands::linux_native::bluez {
namespace {

constexpr const char* k_object_manager_interface = "org.freedesktop.DBus.ObjectManager";
constexpr const char* k_invalid_signature = "org.freedesktop.DBus.Error.InvalidSignature";

BusError wrong_type(const std::string& what, const std::string& expected, const BusValue& value) {
    return BusError{k_invalid_signature, what + " came as " + value.signature() + " where " +
                                             expected + " was expected"};
}

BusResult<bool> as_boolean(BusResult<BusValue> value, const std::string& what) {
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    if (auto b = value->boolean()) {
        return *b;
    }
    return std::unexpected(wrong_type(what, "b", *value));
}

BusResult<std::string> as_string(BusResult<BusValue> value, const std::string& what) {
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    if (auto s = value->string()) {
        return std::move(*s);
    }
    return std::unexpected(wrong_type(what, "s", *value));
}

/// A method that answers nothing: any value in the reply makes it a failed call.
BusResult<void> empty_reply(BusResult<std::vector<BusValue>> reply, const std::string& method) {
    if (!reply) {
        return std::unexpected(std::move(reply.error()));
    }
    if (!reply->empty()) {
        return std::unexpected(
            BusError{k_invalid_signature, "The reply of " + method + " holds values"});
    }
    return {};
}

const char* method_name(DeviceAction action) {
    switch (action) {
        case DeviceAction::Pair:
            return "Pair";
        case DeviceAction::Connect:
            return "Connect";
        case DeviceAction::Disconnect:
            return "Disconnect";
    }
    return "";
}

}  // namespace

// ----------------------------------------------------------------- BluezObjectManagerProxy

BusResult<BluezObjectManagerProxy> BluezObjectManagerProxy::create(SystemBus& bus) {
    auto object = BluezObject::create(bus, "/", k_object_manager_interface);
    if (!object) {
        return std::unexpected(std::move(object.error()));
    }
    return BluezObjectManagerProxy(std::move(*object));
}

BusResult<BusValue> BluezObjectManagerProxy::get_managed_objects() {
    auto reply = object_.call("GetManagedObjects", runtime::k_bluez_query_deadline);
    if (!reply) {
        return std::unexpected(std::move(reply.error()));
    }
    if (reply->size() != 1 || reply->front().signature() != "a{oa{sa{sv}}}") {
        return std::unexpected(
            BusError{k_invalid_signature, "The object list does not have the type a{oa{sa{sv}}}"});
    }
    return std::move(reply->front());
}

// ----------------------------------------------------------------------- BluezAdapterProxy

BusResult<BluezAdapterProxy> BluezAdapterProxy::create(SystemBus& bus, const std::string& path) {
    auto object = BluezObject::create(bus, path, k_adapter_interface);
    if (!object) {
        return std::unexpected(std::move(object.error()));
    }
    return BluezAdapterProxy(std::move(*object));
}

BusResult<bool> BluezAdapterProxy::powered() {
    return as_boolean(object_.property("Powered"), "Powered");
}

BusResult<void> BluezAdapterProxy::set_powered(bool powered) {
    return object_.set_property("Powered", [powered](sdbus::MethodCall& message) {
        message.openVariant("b");
        message << powered;
        message.closeVariant();
    });
}

BusResult<std::string> BluezAdapterProxy::address() {
    return as_string(object_.property("Address"), "Address");
}

BusResult<void> BluezAdapterProxy::start_discovery() {
    return empty_reply(object_.call("StartDiscovery", runtime::k_bluez_query_deadline),
                       "StartDiscovery");
}

BusResult<void> BluezAdapterProxy::stop_discovery() {
    return empty_reply(object_.call("StopDiscovery", runtime::k_bluez_query_deadline),
                       "StopDiscovery");
}

BusResult<void> BluezAdapterProxy::remove_device(const std::string& device_path) {
    return empty_reply(object_.call("RemoveDevice", runtime::k_bluez_action_deadline,
                                    [&](sdbus::MethodCall& message) {
                                        message << sdbus::ObjectPath(device_path);
                                    }),
                       "RemoveDevice");
}

// ------------------------------------------------------------------------ BluezDeviceProxy

BusResult<BluezDeviceProxy> BluezDeviceProxy::create(SystemBus& bus, const std::string& path) {
    auto object = BluezObject::create(bus, path, k_device_interface);
    if (!object) {
        return std::unexpected(std::move(object.error()));
    }
    return BluezDeviceProxy(std::move(*object));
}

BusResult<BusValue> BluezDeviceProxy::read(const std::string& name) {
    if (!properties_) {
        auto all = object_.all_properties();
        if (!all) {
            return std::unexpected(std::move(all.error()));
        }
        properties_ = std::move(*all);
    }
    if (const BusValue* value = properties_->find(name)) {
        return *value;
    }
    return std::unexpected(
        BusError{"org.freedesktop.DBus.Error.UnknownProperty", "The device has no " + name});
}

BusResult<std::string> BluezDeviceProxy::address() {
    return as_string(read("Address"), "Address");
}

BusResult<std::string> BluezDeviceProxy::alias() {
    return as_string(read("Alias"), "Alias");
}

BusResult<std::string> BluezDeviceProxy::name() {
    return as_string(read("Name"), "Name");
}

BusResult<std::string> BluezDeviceProxy::icon() {
    return as_string(read("Icon"), "Icon");
}

BusResult<bool> BluezDeviceProxy::connected() {
    return as_boolean(read("Connected"), "Connected");
}

BusResult<bool> BluezDeviceProxy::paired() {
    return as_boolean(read("Paired"), "Paired");
}

BusResult<bool> BluezDeviceProxy::trusted() {
    return as_boolean(read("Trusted"), "Trusted");
}

BusResult<std::string> BluezDeviceProxy::adapter() {
    auto value = read("Adapter");
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    if (auto path = value->object_path()) {
        return std::move(*path);
    }
    return std::unexpected(wrong_type("Adapter", "o", *value));
}

BusResult<void> BluezDeviceProxy::act(DeviceAction action) {
    const std::string method = method_name(action);
    return empty_reply(object_.call(method, runtime::k_bluez_action_deadline), method);
}

}  // namespace devodiz::commands::linux_native::bluez
