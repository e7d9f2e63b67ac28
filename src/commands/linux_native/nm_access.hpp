#pragma once

// NetworkManager over the system bus: one typed proxy per interface the network commands use, and
// the shared steps built on them. Each proxy lives on the command's own `SystemBus` and is dropped
// with it; nothing is kept between commands. Every call and read is awaited without blocking a
// thread, in the command's task on the connection's event loop (`with_awaited_bus`); calls of one
// command go one after another, each waiting for the answer before the next.

#include "commands/linux_native/bus_error.hpp"
#include "commands/linux_native/bus_proxy.hpp"
#include "commands/linux_native/bus_value.hpp"
#include "commands/linux_native/connection_settings.hpp"
#include "commands/linux_native/system_bus.hpp"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::commands::linux_native {

template <class T>
using BusResult = std::expected<T, BusError>;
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
    static BusResult<NetworkManagerProxy> create(SystemBus& bus);
    BusTask<std::vector<std::string>> get_devices();
    /// Always asks NetworkManager (the switch may be changed by others at any time).
    BusTask<bool> wireless_enabled();
    BusTask<void> set_wireless_enabled(bool enabled);
    BusTask<Activation> add_and_activate_connection(ConnectionSettings settings, std::string device,
                                                    std::string specific_object);

  private:
    explicit NetworkManagerProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// A device ("org.freedesktop.NetworkManager.Device"); its properties are fetched together at the
/// first read.
class NmDeviceProxy {
  public:
    static BusResult<NmDeviceProxy> create(SystemBus& bus, const std::string& path);
    BusTask<std::uint32_t> device_type();
    BusTask<std::uint32_t> state();
    BusTask<std::string> interface_name();
    BusTask<std::string> hw_address();
    BusTask<std::string> ip4_config();
    BusTask<std::string> active_connection();
    BusTask<void> disconnect();

  private:
    explicit NmDeviceProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// The Wi-Fi side of a device ("org.freedesktop.NetworkManager.Device.Wireless").
class NmWirelessProxy {
  public:
    static BusResult<NmWirelessProxy> create(SystemBus& bus, const std::string& device_path);
    BusTask<std::string> active_access_point();
    /// Asks for a scan with an empty options dictionary.
    BusTask<void> request_scan();
    BusTask<std::vector<std::string>> get_all_access_points();

  private:
    explicit NmWirelessProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// An access point; its properties are fetched together at the first read.
class NmAccessPointProxy {
  public:
    static BusResult<NmAccessPointProxy> create(SystemBus& bus, const std::string& path);
    BusTask<std::vector<std::uint8_t>> ssid();
    BusTask<std::uint8_t> strength();
    BusTask<std::uint32_t> flags();
    BusTask<std::uint32_t> wpa_flags();
    BusTask<std::uint32_t> rsn_flags();

  private:
    explicit NmAccessPointProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// A device's IPv4 configuration; its properties are fetched together at the first read.
class NmIp4ConfigProxy {
  public:
    static BusResult<NmIp4ConfigProxy> create(SystemBus& bus, const std::string& path);
    BusTask<std::string> gateway();
    /// `AddressData` (aa{sv}).
    BusTask<BusValue> address_data();

  private:
    explicit NmIp4ConfigProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// "/org/freedesktop/NetworkManager/Settings": the saved connection profiles.
class NmSettingsProxy {
  public:
    static BusResult<NmSettingsProxy> create(SystemBus& bus);
    BusTask<std::vector<std::string>> list_connections();

  private:
    explicit NmSettingsProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// One saved profile ("org.freedesktop.NetworkManager.Settings.Connection").
class NmSettingsConnectionProxy {
  public:
    static BusResult<NmSettingsConnectionProxy> create(SystemBus& bus, const std::string& path);
    /// `GetSettings` (a{sa{sv}}).
    BusTask<BusValue> get_settings();
    BusTask<void> delete_profile();

  private:
    explicit NmSettingsConnectionProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// One activation ("org.freedesktop.NetworkManager.Connection.Active").
class NmActiveConnectionProxy {
  public:
    static BusResult<NmActiveConnectionProxy> create(SystemBus& bus, const std::string& path);
    BusTask<std::uint32_t> state();

  private:
    explicit NmActiveConnectionProxy(BusProxy proxy) : proxy_(std::move(proxy)) {}
    BusProxy proxy_;
};

/// The first device in NetworkManager's order whose `DeviceType` is Wi-Fi; none when there is
/// none or NetworkManager cannot be asked (devices whose type cannot be read are skipped).
BusStep<std::optional<std::string>> wifi_device(SystemBus& bus);

/// The device's current `State`, read through a fresh proxy; none when it cannot be read.
BusStep<std::optional<std::uint32_t>> wifi_device_state(SystemBus& bus, std::string device);

/// Deletes a profile this command has just added; any failure is ignored.
BusStep<void> forget_new_profile(SystemBus& bus, std::string profile);

/// The first saved Wi-Fi profile (type containing "wireless") whose name ("connection"/"id")
/// equals `ssid` byte for byte; none when there is none or the profiles cannot be listed.
BusStep<std::optional<std::string>> find_saved(SystemBus& bus, std::string ssid);

/// The "connection"/`key` text of a profile's settings, if it is text.
std::optional<std::string> profile_text(const BusValue& settings, const std::string& key);

/// Whether the error says that an object (or its interface) is not on the bus, as after
/// NetworkManager has removed it.
bool names_missing_object(const BusError& error);

}  // namespace devodiz::commands::linux_native
