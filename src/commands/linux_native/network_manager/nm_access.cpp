#include "commands/linux_native/network_manager/nm_access.hpp"

#include "commands/linux_native/network_manager/nm_values.hpp"

#include <sdbus-c++/Message.h>
#include <sdbus-c++/Types.h>

#include <array>
#include <string_view>
#include <type_traits>

namespace devodiz::commands::linux_native::network_manager {
namespace {

constexpr const char* k_manager_interface = "org.freedesktop.NetworkManager";
constexpr const char* k_wireless_interface = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* k_access_point_interface = "org.freedesktop.NetworkManager.AccessPoint";
constexpr const char* k_ip4_config_interface = "org.freedesktop.NetworkManager.IP4Config";
constexpr const char* k_settings_interface = "org.freedesktop.NetworkManager.Settings";
constexpr const char* k_profile_interface = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr const char* k_wrong_type = "org.freedesktop.DBus.Error.InvalidSignature";

using Reads = dbus::BusProxy::Reads;

BusResult<dbus::BusProxy> nm_proxy(dbus::SystemBus& bus, const std::string& path,
                                   const char* interface, Reads reads) {
    return dbus::BusProxy::create(bus, nm::k_service, path, interface, reads);
}

/// Narrows a value read to the type the member has; a value of another type is an error.
template <class Read>
auto typed(BusResult<dbus::BusValue> value, Read read, std::string_view type)
    -> BusResult<typename std::invoke_result_t<Read, const dbus::BusValue&>::value_type> {
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    auto narrowed = read(*value);
    if (!narrowed) {
        return std::unexpected(dbus::BusError{
            k_wrong_type,
            "Expected a value of type " + std::string(type) + ", got " + value->signature()});
    }
    return std::move(*narrowed);
}

const auto as_u32 = [](const dbus::BusValue& v) { return v.u32(); };
const auto as_byte = [](const dbus::BusValue& v) { return v.byte(); };
const auto as_bool = [](const dbus::BusValue& v) { return v.boolean(); };
const auto as_string = [](const dbus::BusValue& v) { return v.string(); };
const auto as_path = [](const dbus::BusValue& v) { return v.object_path(); };
const auto as_bytes = [](const dbus::BusValue& v) { return v.bytes(); };
const auto as_paths = [](const dbus::BusValue& v) { return v.object_paths(); };

BusResult<void> no_value(BusResult<std::vector<dbus::BusValue>> reply) {
    if (!reply) {
        return std::unexpected(std::move(reply.error()));
    }
    return {};
}

BusResult<std::vector<std::string>> paths_reply(BusResult<std::vector<dbus::BusValue>> reply) {
    return typed(dbus::single_value(std::move(reply)), as_paths, "ao");
}

void append_setting_value(sdbus::MethodCall& message, const SettingValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        message.openVariant("s");
        message << *text;
    } else {
        message.openVariant("ay");
        message << std::get<std::vector<std::uint8_t>>(value);
    }
    message.closeVariant();
}

void append_settings(sdbus::MethodCall& message, const ConnectionSettings& settings) {
    message.openContainer("{sa{sv}}");
    for (const auto& [group, entries] : settings) {
        message.openDictEntry("sa{sv}");
        message << group;
        message.openContainer("{sv}");
        for (const auto& [key, value] : entries) {
            message.openDictEntry("sv");
            message << key;
            append_setting_value(message, value);
            message.closeDictEntry();
        }
        message.closeContainer();
        message.closeDictEntry();
    }
    message.closeContainer();
}

}  // namespace

// ------------------------------------------------------------------------ NetworkManagerProxy

BusResult<NetworkManagerProxy> NetworkManagerProxy::create(dbus::SystemBus& bus) {
    auto proxy = nm_proxy(bus, nm::k_root_path, k_manager_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NetworkManagerProxy(std::move(*proxy));
}

dbus::BusTask<std::vector<std::string>> NetworkManagerProxy::get_devices() {
    co_return paths_reply(co_await proxy_.async_call("GetDevices"));
}

dbus::BusTask<bool> NetworkManagerProxy::wireless_enabled() {
    co_return typed(co_await proxy_.async_property("WirelessEnabled"), as_bool, "b");
}

dbus::BusTask<void> NetworkManagerProxy::set_wireless_enabled(bool enabled) {
    dbus::BusProxy::ArgumentWriter value = [enabled](sdbus::MethodCall& message) {
        message.openVariant("b");
        message << enabled;
        message.closeVariant();
    };
    co_return co_await proxy_.async_set_property("WirelessEnabled", value);
}

dbus::BusTask<Activation> NetworkManagerProxy::add_and_activate_connection(
    ConnectionSettings settings, std::string device, std::string specific_object) {
    dbus::BusProxy::ArgumentWriter arguments = [&](sdbus::MethodCall& message) {
        append_settings(message, settings);
        message << sdbus::ObjectPath(device) << sdbus::ObjectPath(specific_object);
    };
    auto reply = co_await proxy_.async_call("AddAndActivateConnection", arguments);
    if (!reply) {
        co_return std::unexpected(std::move(reply.error()));
    }
    if (reply->size() != 2 || !(*reply)[0].object_path() || !(*reply)[1].object_path()) {
        co_return std::unexpected(dbus::BusError{
            k_wrong_type, "The reply of AddAndActivateConnection is not two object paths"});
    }
    co_return Activation{*(*reply)[0].object_path(), *(*reply)[1].object_path()};
}

// ------------------------------------------------------------------------------ NmDeviceProxy

BusResult<NmDeviceProxy> NmDeviceProxy::create(dbus::SystemBus& bus, const std::string& path) {
    auto proxy = nm_proxy(bus, path, nm::k_device_interface, Reads::all_at_first_read);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmDeviceProxy(std::move(*proxy));
}

dbus::BusTask<std::uint32_t> NmDeviceProxy::device_type() {
    co_return typed(co_await proxy_.async_property("DeviceType"), as_u32, "u");
}

dbus::BusTask<std::uint32_t> NmDeviceProxy::state() {
    co_return typed(co_await proxy_.async_property("State"), as_u32, "u");
}

dbus::BusTask<std::string> NmDeviceProxy::interface_name() {
    co_return typed(co_await proxy_.async_property("Interface"), as_string, "s");
}

dbus::BusTask<std::string> NmDeviceProxy::hw_address() {
    co_return typed(co_await proxy_.async_property("HwAddress"), as_string, "s");
}

dbus::BusTask<std::string> NmDeviceProxy::ip4_config() {
    co_return typed(co_await proxy_.async_property("Ip4Config"), as_path, "o");
}

dbus::BusTask<std::string> NmDeviceProxy::active_connection() {
    co_return typed(co_await proxy_.async_property("ActiveConnection"), as_path, "o");
}

dbus::BusTask<void> NmDeviceProxy::disconnect() {
    co_return no_value(co_await proxy_.async_call("Disconnect"));
}

// ---------------------------------------------------------------------------- NmWirelessProxy

BusResult<NmWirelessProxy> NmWirelessProxy::create(dbus::SystemBus& bus,
                                                   const std::string& device_path) {
    auto proxy = nm_proxy(bus, device_path, k_wireless_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmWirelessProxy(std::move(*proxy));
}

dbus::BusTask<std::string> NmWirelessProxy::active_access_point() {
    co_return typed(co_await proxy_.async_property("ActiveAccessPoint"), as_path, "o");
}

dbus::BusTask<void> NmWirelessProxy::request_scan() {
    dbus::BusProxy::ArgumentWriter no_options = [](sdbus::MethodCall& message) {
        message.openContainer("{sv}");
        message.closeContainer();
    };
    co_return no_value(co_await proxy_.async_call("RequestScan", no_options));
}

dbus::BusTask<std::vector<std::string>> NmWirelessProxy::get_all_access_points() {
    co_return paths_reply(co_await proxy_.async_call("GetAllAccessPoints"));
}

// ------------------------------------------------------------------------- NmAccessPointProxy

BusResult<NmAccessPointProxy> NmAccessPointProxy::create(dbus::SystemBus& bus,
                                                         const std::string& path) {
    auto proxy = nm_proxy(bus, path, k_access_point_interface, Reads::all_at_first_read);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmAccessPointProxy(std::move(*proxy));
}

dbus::BusTask<std::vector<std::uint8_t>> NmAccessPointProxy::ssid() {
    co_return typed(co_await proxy_.async_property("Ssid"), as_bytes, "ay");
}

dbus::BusTask<std::uint8_t> NmAccessPointProxy::strength() {
    co_return typed(co_await proxy_.async_property("Strength"), as_byte, "y");
}

dbus::BusTask<std::uint32_t> NmAccessPointProxy::flags() {
    co_return typed(co_await proxy_.async_property("Flags"), as_u32, "u");
}

dbus::BusTask<std::uint32_t> NmAccessPointProxy::wpa_flags() {
    co_return typed(co_await proxy_.async_property("WpaFlags"), as_u32, "u");
}

dbus::BusTask<std::uint32_t> NmAccessPointProxy::rsn_flags() {
    co_return typed(co_await proxy_.async_property("RsnFlags"), as_u32, "u");
}

// --------------------------------------------------------------------------- NmIp4ConfigProxy

BusResult<NmIp4ConfigProxy> NmIp4ConfigProxy::create(dbus::SystemBus& bus,
                                                     const std::string& path) {
    auto proxy = nm_proxy(bus, path, k_ip4_config_interface, Reads::all_at_first_read);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmIp4ConfigProxy(std::move(*proxy));
}

dbus::BusTask<std::string> NmIp4ConfigProxy::gateway() {
    co_return typed(co_await proxy_.async_property("Gateway"), as_string, "s");
}

dbus::BusTask<dbus::BusValue> NmIp4ConfigProxy::address_data() {
    auto value = co_await proxy_.async_property("AddressData");
    if (value && value->signature() != "aa{sv}") {
        co_return std::unexpected(dbus::BusError{
            k_wrong_type, "Expected a value of type aa{sv}, got " + value->signature()});
    }
    co_return value;
}

// ---------------------------------------------------------------------------- NmSettingsProxy

BusResult<NmSettingsProxy> NmSettingsProxy::create(dbus::SystemBus& bus) {
    auto proxy = nm_proxy(bus, nm::k_settings_path, k_settings_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmSettingsProxy(std::move(*proxy));
}

dbus::BusTask<std::vector<std::string>> NmSettingsProxy::list_connections() {
    co_return paths_reply(co_await proxy_.async_call("ListConnections"));
}

// ------------------------------------------------------------------ NmSettingsConnectionProxy

BusResult<NmSettingsConnectionProxy> NmSettingsConnectionProxy::create(dbus::SystemBus& bus,
                                                                       const std::string& path) {
    auto proxy = nm_proxy(bus, path, k_profile_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmSettingsConnectionProxy(std::move(*proxy));
}

dbus::BusTask<dbus::BusValue> NmSettingsConnectionProxy::get_settings() {
    auto value = dbus::single_value(co_await proxy_.async_call("GetSettings"));
    if (value && value->signature() != "a{sa{sv}}") {
        co_return std::unexpected(dbus::BusError{
            k_wrong_type, "Expected a value of type a{sa{sv}}, got " + value->signature()});
    }
    co_return value;
}

dbus::BusTask<void> NmSettingsConnectionProxy::delete_profile() {
    co_return no_value(co_await proxy_.async_call("Delete"));
}

// -------------------------------------------------------------------- NmActiveConnectionProxy

BusResult<NmActiveConnectionProxy> NmActiveConnectionProxy::create(dbus::SystemBus& bus,
                                                                   const std::string& path) {
    auto proxy = nm_proxy(bus, path, nm::k_active_connection_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmActiveConnectionProxy(std::move(*proxy));
}

dbus::BusTask<std::uint32_t> NmActiveConnectionProxy::state() {
    co_return typed(co_await proxy_.async_property("State"), as_u32, "u");
}

// ----------------------------------------------------------------------------- shared steps

BusStep<std::optional<std::string>> wifi_device(dbus::SystemBus& bus) {
    auto root = NetworkManagerProxy::create(bus);
    if (!root) {
        co_return std::nullopt;
    }
    auto devices = co_await root->get_devices();
    if (!devices) {
        co_return std::nullopt;
    }
    for (const auto& path : *devices) {
        auto device = NmDeviceProxy::create(bus, path);
        if (!device) {
            continue;
        }
        auto type = co_await device->device_type();
        if (type && *type == nm::k_type_wifi) {
            co_return path;
        }
    }
    co_return std::nullopt;
}

BusStep<std::optional<std::uint32_t>> wifi_device_state(dbus::SystemBus& bus, std::string device) {
    auto proxy = NmDeviceProxy::create(bus, device);
    if (!proxy) {
        co_return std::nullopt;
    }
    auto state = co_await proxy->state();
    if (!state) {
        co_return std::nullopt;
    }
    co_return *state;
}

BusStep<void> forget_new_profile(dbus::SystemBus& bus, std::string profile) {
    auto proxy = NmSettingsConnectionProxy::create(bus, profile);
    if (proxy) {
        (void)co_await proxy->delete_profile();
    }
}

std::optional<std::string> profile_text(const dbus::BusValue& settings, const std::string& key) {
    const dbus::BusValue* group = settings.find("connection");
    if (!group) {
        return std::nullopt;
    }
    const dbus::BusValue* value = group->find(key);
    return value ? ov_str(*value) : std::nullopt;
}

BusStep<std::optional<std::string>> find_saved(dbus::SystemBus& bus, std::string ssid) {
    auto settings = NmSettingsProxy::create(bus);
    if (!settings) {
        co_return std::nullopt;
    }
    auto profiles = co_await settings->list_connections();
    if (!profiles) {
        co_return std::nullopt;
    }
    for (const auto& path : *profiles) {
        auto profile = NmSettingsConnectionProxy::create(bus, path);
        if (!profile) {
            co_return std::nullopt;
        }
        auto values = co_await profile->get_settings();
        if (!values) {
            continue;
        }
        const auto type = profile_text(*values, "type");
        const auto name = profile_text(*values, "id");
        if (type && type->find("wireless") != std::string::npos && name && *name == ssid) {
            co_return path;
        }
    }
    co_return std::nullopt;
}

bool names_missing_object(const dbus::BusError& error) {
    constexpr std::array<std::string_view, 3> k_missing = {".UnknownObject", ".UnknownMethod",
                                                           ".UnknownInterface"};
    for (auto suffix : k_missing) {
        if (error.name.ends_with(suffix)) {
            return true;
        }
    }
    return false;
}

}  // namespace devodiz::commands::linux_native::network_manager
