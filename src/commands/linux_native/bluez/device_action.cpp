#include "commands/linux_native/bluez/device_action.hpp"

#include "commands/linux_native/bluez/bluez_lookups.hpp"
#include "commands/linux_native/bluez/bluez_texts.hpp"

namespace devodiz::commands::linux_native::bluez {
namespace {

struct ActionTexts {
    const char* done;    // followed by the caller's address
    const char* failed;  // followed by the D-Bus error text
};

ActionTexts texts_of(DeviceAction action) {
    switch (action) {
        case DeviceAction::Pair:
            return {"Paired with ", "Pair failed: "};
        case DeviceAction::Connect:
            return {"Connected to ", "Connect failed: "};
        case DeviceAction::Disconnect:
            return {"Disconnected ", "Disconnect failed: "};
    }
    return {"", ""};
}

}  // namespace

NativeTask device_action(runtime::Runtime& runtime, std::string mac, DeviceAction action) {
    if (mac.empty()) {
        co_return Native::err(k_mac_required);
    }
    const BusWork work = [&mac, action](SystemBus& bus) -> Native {
        const auto path = bt_device_by_mac(bus, mac);
        if (!path) {
            return Native::err(k_device_not_found + mac);
        }
        auto device = BluezDeviceProxy::create(bus, *path);
        if (!device) {
            return bus_failure(k_device_error, device.error());
        }
        const ActionTexts texts = texts_of(action);
        if (auto done = device->act(action); !done) {
            return bus_failure(texts.failed, done.error());
        }
        return Native::ok(texts.done + mac);
    };
    co_return co_await with_action_bus(runtime, work);
}

}  // namespace devodiz::commands::linux_native::bluez
