#pragma once

// The three BlueZ objects the Bluetooth commands use, each a typed handle on a `BluezObject`.
// A handle lives for one operation on that operation's `SystemBus` and keeps nothing else;
// every read asks BlueZ (the device handle asks once for all its properties, at its first read).

#include "commands/linux_native/bluez/bluez_object.hpp"

#include <optional>
#include <string>

namespace devodiz::commands::linux_native::bluez {

/// The BlueZ interfaces of an adapter and of a device, as the object manager lists them.
inline constexpr const char* k_adapter_interface = "org.bluez.Adapter1";
inline constexpr const char* k_device_interface = "org.bluez.Device1";

/// "/" with "org.freedesktop.DBus.ObjectManager": BlueZ's list of objects.
class BluezObjectManagerProxy {
  public:
    static BusResult<BluezObjectManagerProxy> create(SystemBus& bus);
    /// The a{oa{sa{sv}}} dictionary of every object BlueZ manages.
    BusResult<BusValue> get_managed_objects();

  private:
    explicit BluezObjectManagerProxy(BluezObject object) : object_(std::move(object)) {}
    BluezObject object_;
};

/// An adapter ("org.bluez.Adapter1").
class BluezAdapterProxy {
  public:
    static BusResult<BluezAdapterProxy> create(SystemBus& bus, const std::string& path);
    BusResult<bool> powered();
    BusResult<void> set_powered(bool powered);
    BusResult<std::string> address();
    BusResult<void> start_discovery();
    BusResult<void> stop_discovery();
    BusResult<void> remove_device(const std::string& device_path);

  private:
    explicit BluezAdapterProxy(BluezObject object) : object_(std::move(object)) {}
    BluezObject object_;
};

/// The three methods of a device that the device actions call, named as BlueZ names them.
enum class DeviceAction { Pair, Connect, Disconnect };

/// A remote device ("org.bluez.Device1").
class BluezDeviceProxy {
  public:
    static BusResult<BluezDeviceProxy> create(SystemBus& bus, const std::string& path);
    BusResult<std::string> address();
    BusResult<std::string> alias();
    BusResult<std::string> name();
    BusResult<std::string> icon();
    BusResult<bool> connected();
    BusResult<bool> paired();
    BusResult<bool> trusted();
    /// The object path of the adapter the device belongs to.
    BusResult<std::string> adapter();
    /// Calls the method the action names and waits for BlueZ's answer.
    BusResult<void> act(DeviceAction action);

  private:
    explicit BluezDeviceProxy(BluezObject object) : object_(std::move(object)) {}
    BusResult<BusValue> read(const std::string& name);

    BluezObject object_;
    std::optional<BusValue> properties_;  // a{sv}, fetched by the first read
};

}  // namespace devodiz::commands::linux_native::bluez
