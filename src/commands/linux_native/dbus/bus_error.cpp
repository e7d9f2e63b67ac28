#include "commands/linux_native/dbus/bus_error.hpp"

#include <sdbus-c++/Error.h>

namespace devodiz::commands::linux_native::dbus {

std::string BusError::text() const {
    const std::string details = message.empty() ? std::string("no details") : message;
    if (name.empty()) {
        return details;
    }
    return name + ": " + details;
}

BusError BusError::from(const sdbus::Error& error) {
    return BusError{error.getName(), error.getMessage()};
}

BusError BusError::local(const std::exception& error) {
    return BusError{"", error.what()};
}

}  // namespace devodiz::commands::linux_native::dbus
