#pragma once

// NetworkManager over the system bus: one typed proxy per interface the network commands use, and
// the shared steps built on them. Each proxy lives on the command's own `SystemBus` and is dropped
// with it; nothing is kept between commands. Every call and read is awaited without blocking a
// thread, in the command's task on the connection's event loop (`with_awaited_bus`); calls of one
// command go one after another, each waiting for the answer before the next.

#include "commands/linux_native/dbus/bus_error.hpp"
#include "commands/linux_native/dbus/bus_proxy.hpp"
#include "commands/linux_native/dbus/bus_value.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"
#include "commands/linux_native/network_manager/connection_settings.hpp"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::commands::linux_native::network_manager {

template <class T>
using BusResult = std::expected<T, dbus::BusError>;
template <class T>
using BusStep = boost::asio::awaitable<T>;

namespace nm {
inline constexpr const char* k_service = "org.freedesktop.NetworkManager";
inline constexpr const char* k_root_path = "/org/freedesktop/NetworkManager";
inline constexpr const char* k_settings_path = "/org/freedesktop/NetworkManager/Settings";
inline constexpr const char* k_device_interface = "org.freedesktop.NetworkManager.Device";
inline constexpr const char* k_active_connection_interface =
    "org.freedesktop.NetworkManager.Connection.Active";
inline constexpr const char* k_no_object = "/";  // NetworkManager's path for "none"

// Device types and states as NetworkManager numbers them.
inline constexpr std::uint32_t k_type_ethernet = 1;
inline constexpr std::uint32_t k_type_wifi = 2;
inline constexpr std::uint32_t k_type_bluetooth = 5;
inline constexpr std::uint32_t k_state_unavailable = 20;
inline constexpr std::uint32_t k_state_prepare = 40;
inline constexpr std::uint32_t k_state_need_auth = 60;
inline constexpr std::uint32_t k_state_secondaries = 90;
inline constexpr std::uint32_t k_state_activated = 100;
inline constexpr std::uint32_t k_state_failed = 120;
// Active connection state.
inline constexpr std::uint32_t k_active_deactivated = 4;
}  // namespace nm

/// The two paths `AddAndActivateConnection` answers.
struct Activation {
    std::string profile;            // the new saved connection
    std::string active_connection;  // its activation
};

/// "/org/freedesktop/NetworkManager", interface "org.freedesktop.NetworkManager".
class NetworkManagerProxy {
  public:
    static BusResult<NetworkManagerProxy> create(dbus::SystemBus& bus);
    dbus::BusTask<std::vector<std::string>> get_devices();
    /// Always asks NetworkManager (the switch may be changed by others at any time).
    dbus::BusTask<bool> wireless_enabled();
    dbus::BusTask<void> set_wireless_enabled(bool enabled);
    dbus::BusTask<Activation> add_and_activate_connection(ConnectionSettings settings,
                                                          std::string device,
                                                          std::string specific_object);

  private:
    explicit NetworkManagerProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// A device ("org.freedesktop.NetworkManager.Device"); its properties are fetched together at the
/// first read.
class NmDeviceProxy {
  public:
    static BusResult<NmDeviceProxy> create(dbus::SystemBus& bus, const std::string& path);
    dbus::BusTask<std::uint32_t> device_type();
    dbus::BusTask<std::uint32_t> state();
    dbus::BusTask<std::string> interface_name();
    dbus::BusTask<std::string> hw_address();
    dbus::BusTask<std::string> ip4_config();
    dbus::BusTask<std::string> active_connection();
    dbus::BusTask<void> disconnect();

  private:
    explicit NmDeviceProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// The Wi-Fi side of a device ("org.freedesktop.NetworkManager.Device.Wireless").
class NmWirelessProxy {
  public:
    static BusResult<NmWirelessProxy> create(dbus::SystemBus& bus, const std::string& device_path);
    dbus::BusTask<std::string> active_access_point();
    /// Asks for a scan with an empty options dictionary.
    dbus::BusTask<void> request_scan();
    dbus::BusTask<std::vector<std::string>> get_all_access_points();

  private:
    explicit NmWirelessProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// An access point; its properties are fetched together at the first read.
class NmAccessPointProxy {
  public:
    static BusResult<NmAccessPointProxy> create(dbus::SystemBus& bus, const std::string& path);
    dbus::BusTask<std::vector<std::uint8_t>> ssid();
    dbus::BusTask<std::uint8_t> strength();
    dbus::BusTask<std::uint32_t> flags();
    dbus::BusTask<std::uint32_t> wpa_flags();
    dbus::BusTask<std::uint32_t> rsn_flags();

  private:
    explicit NmAccessPointProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// A device's IPv4 configuration; its properties are fetched together at the first read.
class NmIp4ConfigProxy {
  public:
    static BusResult<NmIp4ConfigProxy> create(dbus::SystemBus& bus, const std::string& path);
    dbus::BusTask<std::string> gateway();
    /// `AddressData` (aa{sv}).
    dbus::BusTask<dbus::BusValue> address_data();

  private:
    explicit NmIp4ConfigProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// "/org/freedesktop/NetworkManager/Settings": the saved connection profiles.
class NmSettingsProxy {
  public:
    static BusResult<NmSettingsProxy> create(dbus::SystemBus& bus);
    dbus::BusTask<std::vector<std::string>> list_connections();

  private:
    explicit NmSettingsProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// One saved profile ("org.freedesktop.NetworkManager.Settings.Connection").
class NmSettingsConnectionProxy {
  public:
    static BusResult<NmSettingsConnectionProxy> create(dbus::SystemBus& bus,
                                                       const std::string& path);
    /// `GetSettings` (a{sa{sv}}).
    dbus::BusTask<dbus::BusValue> get_settings();
    dbus::BusTask<void> delete_profile();

  private:
    explicit NmSettingsConnectionProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// One activation ("org.freedesktop.NetworkManager.Connection.Active").
class NmActiveConnectionProxy {
  public:
    static BusResult<NmActiveConnectionProxy> create(dbus::SystemBus& bus, const std::string& path);
    dbus::BusTask<std::uint32_t> state();

  private:
    explicit NmActiveConnectionProxy(dbus::BusProxy proxy) : proxy_(std::move(proxy)) {}
    dbus::BusProxy proxy_;
};

/// The first device in NetworkManager's order whose `DeviceType` is Wi-Fi; none when there is
/// none or NetworkManager cannot be asked (devices whose type cannot be read are skipped).
BusStep<std::optional<std::string>> wifi_device(dbus::SystemBus& bus);

/// The device's current `State`, read through a fresh proxy; none when it cannot be read.
BusStep<std::optional<std::uint32_t>> wifi_device_state(dbus::SystemBus& bus, std::string device);

/// Deletes a profile this command has just added; any failure is ignored.
BusStep<void> forget_new_profile(dbus::SystemBus& bus, std::string profile);

/// The first saved Wi-Fi profile (type containing "wireless") whose name ("connection"/"id")
/// equals `ssid` byte for byte; none when there is none or the profiles cannot be listed.
BusStep<std::optional<std::string>> find_saved(dbus::SystemBus& bus, std::string ssid);

/// The "connection"/`key` text of a profile's settings, if it is text.
std::optional<std::string> profile_text(const dbus::BusValue& settings, const std::string& key);

/// Whether the error says that an object (or its interface) is not on the bus, as after
/// NetworkManager has removed it.
bool names_missing_object(const dbus::BusError& error);

}  // namespace devodiz::commands::linux_native::network_manager
