#include "commands/linux_native/nm_access.hpp"

#include "commands/linux_native/nm_values.hpp"

#include <sdbus-c++/Message.h>
#include <sdbus-c++/Types.h>

#include <array>
#include <string_view>
#include <type_traits>

namespace devodiz::commands::linux_native {
namespace {

constexpr const char* k_manager_interface = "org.freedesktop.NetworkManager";
constexpr const char* k_wireless_interface = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* k_access_point_interface = "org.freedesktop.NetworkManager.AccessPoint";
constexpr const char* k_ip4_config_interface = "org.freedesktop.NetworkManager.IP4Config";
constexpr const char* k_settings_interface = "org.freedesktop.NetworkManager.Settings";
constexpr const char* k_profile_interface = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr const char* k_wrong_type = "org.freedesktop.DBus.Error.InvalidSignature";

using Reads = BusProxy::Reads;

BusResult<BusProxy> nm_proxy(SystemBus& bus, const std::string& path, const char* interface,
                             Reads reads) {
    return BusProxy::create(bus, nm::k_service, path, interface, reads);
}

/// Narrows a value read to the type the member has; a value of another type is an error.
template <class Read>
auto typed(BusResult<BusValue> value, Read read, std::string_view type)
    -> BusResult<typename std::invoke_result_t<Read, const BusValue&>::value_type> {
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    auto narrowed = read(*value);
    if (!narrowed) {
        return std::unexpected(BusError{
            k_wrong_type,
            "Expected a value of type " + std::string(type) + ", got " + value->signature()});
    }
    return std::move(*narrowed);
}

const auto as_u32 = [](const BusValue& v) { return v.u32(); };
const auto as_byte = [](const BusValue& v) { return v.byte(); };
const auto as_bool = [](const BusValue& v) { return v.boolean(); };
const auto as_string = [](const BusValue& v) { return v.string(); };
const auto as_path = [](const BusValue& v) { return v.object_path(); };
const auto as_bytes = [](const BusValue& v) { return v.bytes(); };
const auto as_paths = [](const BusValue& v) { return v.object_paths(); };

BusResult<void> no_value(BusResult<std::vector<BusValue>> reply) {
    if (!reply) {
        return std::unexpected(std::move(reply.error()));
    }
    return {};
}

BusResult<std::vector<std::string>> paths_reply(BusResult<std::vector<BusValue>> reply) {
    return typed(single_value(std::move(reply)), as_paths, "ao");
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

BusResult<NetworkManagerProxy> NetworkManagerProxy::create(SystemBus& bus) {
    auto proxy = nm_proxy(bus, nm::k_root_path, k_manager_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NetworkManagerProxy(std::move(*proxy));
}

BusResult<std::vector<std::string>> NetworkManagerProxy::get_devices() {
    return paths_reply(proxy_.call("GetDevices"));
}

BusResult<bool> NetworkManagerProxy::wireless_enabled() {
    return typed(proxy_.property("WirelessEnabled"), as_bool, "b");
}

BusResult<void> NetworkManagerProxy::set_wireless_enabled(bool enabled) {
    return proxy_.set_property("WirelessEnabled", [enabled](sdbus::MethodCall& message) {
        message.openVariant("b");
        message << enabled;
        message.closeVariant();
    });
}

BusResult<Activation> NetworkManagerProxy::add_and_activate_connection(
    const ConnectionSettings& settings, const std::string& device,
    const std::string& specific_object) {
    auto reply = proxy_.call("AddAndActivateConnection", [&](sdbus::MethodCall& message) {
        append_settings(message, settings);
        message << sdbus::ObjectPath(device) << sdbus::ObjectPath(specific_object);
    });
    if (!reply) {
        return std::unexpected(std::move(reply.error()));
    }
    if (reply->size() != 2 || !(*reply)[0].object_path() || !(*reply)[1].object_path()) {
        return std::unexpected(BusError{
            k_wrong_type, "The reply of AddAndActivateConnection is not two object paths"});
    }
    return Activation{*(*reply)[0].object_path(), *(*reply)[1].object_path()};
}

// ------------------------------------------------------------------------------ NmDeviceProxy

BusResult<NmDeviceProxy> NmDeviceProxy::create(SystemBus& bus, const std::string& path) {
    auto proxy = nm_proxy(bus, path, nm::k_device_interface, Reads::all_at_first_read);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmDeviceProxy(std::move(*proxy));
}

BusResult<std::uint32_t> NmDeviceProxy::device_type() {
    return typed(proxy_.property("DeviceType"), as_u32, "u");
}

BusResult<std::uint32_t> NmDeviceProxy::state() {
    return typed(proxy_.property("State"), as_u32, "u");
}

BusResult<std::string> NmDeviceProxy::interface_name() {
    return typed(proxy_.property("Interface"), as_string, "s");
}

BusResult<std::string> NmDeviceProxy::hw_address() {
    return typed(proxy_.property("HwAddress"), as_string, "s");
}

BusResult<std::string> NmDeviceProxy::ip4_config() {
    return typed(proxy_.property("Ip4Config"), as_path, "o");
}

BusResult<std::string> NmDeviceProxy::active_connection() {
    return typed(proxy_.property("ActiveConnection"), as_path, "o");
}

BusResult<void> NmDeviceProxy::disconnect() {
    return no_value(proxy_.call("Disconnect"));
}

// ---------------------------------------------------------------------------- NmWirelessProxy

BusResult<NmWirelessProxy> NmWirelessProxy::create(SystemBus& bus, const std::string& device_path) {
    auto proxy = nm_proxy(bus, device_path, k_wireless_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmWirelessProxy(std::move(*proxy));
}

BusResult<std::string> NmWirelessProxy::active_access_point() {
    return typed(proxy_.property("ActiveAccessPoint"), as_path, "o");
}

BusResult<void> NmWirelessProxy::request_scan() {
    return no_value(proxy_.call("RequestScan", [](sdbus::MethodCall& message) {
        message.openContainer("{sv}");
        message.closeContainer();
    }));
}

BusResult<std::vector<std::string>> NmWirelessProxy::get_all_access_points() {
    return paths_reply(proxy_.call("GetAllAccessPoints"));
}

// ------------------------------------------------------------------------- NmAccessPointProxy

BusResult<NmAccessPointProxy> NmAccessPointProxy::create(SystemBus& bus, const std::string& path) {
    auto proxy = nm_proxy(bus, path, k_access_point_interface, Reads::all_at_first_read);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmAccessPointProxy(std::move(*proxy));
}

BusResult<std::vector<std::uint8_t>> NmAccessPointProxy::ssid() {
    return typed(proxy_.property("Ssid"), as_bytes, "ay");
}

BusResult<std::uint8_t> NmAccessPointProxy::strength() {
    return typed(proxy_.property("Strength"), as_byte, "y");
}

BusResult<std::uint32_t> NmAccessPointProxy::flags() {
    return typed(proxy_.property("Flags"), as_u32, "u");
}

BusResult<std::uint32_t> NmAccessPointProxy::wpa_flags() {
    return typed(proxy_.property("WpaFlags"), as_u32, "u");
}

BusResult<std::uint32_t> NmAccessPointProxy::rsn_flags() {
    return typed(proxy_.property("RsnFlags"), as_u32, "u");
}

// --------------------------------------------------------------------------- NmIp4ConfigProxy

BusResult<NmIp4ConfigProxy> NmIp4ConfigProxy::create(SystemBus& bus, const std::string& path) {
    auto proxy = nm_proxy(bus, path, k_ip4_config_interface, Reads::all_at_first_read);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmIp4ConfigProxy(std::move(*proxy));
}

BusResult<std::string> NmIp4ConfigProxy::gateway() {
    return typed(proxy_.property("Gateway"), as_string, "s");
}

BusResult<BusValue> NmIp4ConfigProxy::address_data() {
    auto value = proxy_.property("AddressData");
    if (value && value->signature() != "aa{sv}") {
        return std::unexpected(
            BusError{k_wrong_type, "Expected a value of type aa{sv}, got " + value->signature()});
    }
    return value;
}

// ---------------------------------------------------------------------------- NmSettingsProxy

BusResult<NmSettingsProxy> NmSettingsProxy::create(SystemBus& bus) {
    auto proxy = nm_proxy(bus, nm::k_settings_path, k_settings_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmSettingsProxy(std::move(*proxy));
}

BusResult<std::vector<std::string>> NmSettingsProxy::list_connections() {
    return paths_reply(proxy_.call("ListConnections"));
}

// ------------------------------------------------------------------ NmSettingsConnectionProxy

BusResult<NmSettingsConnectionProxy> NmSettingsConnectionProxy::create(SystemBus& bus,
                                                                       const std::string& path) {
    auto proxy = nm_proxy(bus, path, k_profile_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmSettingsConnectionProxy(std::move(*proxy));
}

BusResult<BusValue> NmSettingsConnectionProxy::get_settings() {
    auto value = single_value(proxy_.call("GetSettings"));
    if (value && value->signature() != "a{sa{sv}}") {
        return std::unexpected(BusError{
            k_wrong_type, "Expected a value of type a{sa{sv}}, got " + value->signature()});
    }
    return value;
}

BusResult<void> NmSettingsConnectionProxy::delete_profile() {
    return no_value(proxy_.call("Delete"));
}

// -------------------------------------------------------------------- NmActiveConnectionProxy

BusResult<NmActiveConnectionProxy> NmActiveConnectionProxy::create(SystemBus& bus,
                                                                   const std::string& path) {
    auto proxy = nm_proxy(bus, path, nm::k_active_connection_interface, Reads::each_from_the_bus);
    if (!proxy) {
        return std::unexpected(std::move(proxy.error()));
    }
    return NmActiveConnectionProxy(std::move(*proxy));
}

BusResult<std::uint32_t> NmActiveConnectionProxy::state() {
    return typed(proxy_.property("State"), as_u32, "u");
}

// ----------------------------------------------------------------------------- shared steps

std::optional<std::string> wifi_device(SystemBus& bus) {
    auto root = NetworkManagerProxy::create(bus);
    if (!root) {
        return std::nullopt;
    }
    auto devices = root->get_devices();
    if (!devices) {
        return std::nullopt;
    }
    for (const auto& path : *devices) {
        auto device = NmDeviceProxy::create(bus, path);
        if (!device) {
            continue;
        }
        auto type = device->device_type();
        if (type && *type == nm::k_type_wifi) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> wifi_device_state(SystemBus& bus, const std::string& device) {
    auto proxy = NmDeviceProxy::create(bus, device);
    if (!proxy) {
        return std::nullopt;
    }
    auto state = proxy->state();
    if (!state) {
        return std::nullopt;
    }
    return *state;
}

void forget_new_profile(SystemBus& bus, const std::string& profile) {
    auto proxy = NmSettingsConnectionProxy::create(bus, profile);
    if (proxy) {
        (void)proxy->delete_profile();
    }
}

std::optional<std::string> profile_text(const BusValue& settings, const std::string& key) {
    const BusValue* group = settings.find("connection");
    if (!group) {
        return std::nullopt;
    }
    const BusValue* value = group->find(key);
    return value ? ov_str(*value) : std::nullopt;
}

std::optional<std::string> find_saved(SystemBus& bus, const std::string& ssid) {
    auto settings = NmSettingsProxy::create(bus);
    if (!settings) {
        return std::nullopt;
    }
    auto profiles = settings->list_connections();
    if (!profiles) {
        return std::nullopt;
    }
    for (const auto& path : *profiles) {
        auto profile = NmSettingsConnectionProxy::create(bus, path);
        if (!profile) {
            return std::nullopt;
        }
        auto values = profile->get_settings();
        if (!values) {
            continue;
        }
        const auto type = profile_text(*values, "type");
        const auto name = profile_text(*values, "id");
        if (type && type->find("wireless") != std::string::npos && name && *name == ssid) {
            return path;
        }
    }
    return std::nullopt;
}

bool names_missing_object(const BusError& error) {
    constexpr std::array<std::string_view, 3> k_missing = {".UnknownObject", ".UnknownMethod",
                                                           ".UnknownInterface"};
    for (auto suffix : k_missing) {
        if (error.name.ends_with(suffix)) {
            return true;
        }
    }
    return false;
}

}  // namespace devodiz::commands::linux_native
