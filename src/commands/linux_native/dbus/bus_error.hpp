#pragma once

#include <exception>
#include <string>

namespace sdbus {
class Error;
}

namespace devodiz::commands::linux_native::dbus {

/// A failed D-Bus step: the error's name and message as the bus (or the peer) gave them.
struct BusError {
    std::string name;  // e.g. "org.freedesktop.DBus.Error.ServiceUnknown"; empty for local faults
    std::string message;  // may be empty

    /// The text the commands put after their own prefix: "{name}: {message}", with "no details"
    /// standing for an empty message. The library's own description reads differently, so the
    /// text is composed here from the two parts.
    std::string text() const;

    static BusError from(const sdbus::Error& error);
    /// A failure that is not a D-Bus error (a reply of the wrong type, a library fault).
    static BusError local(const std::exception& error);
};

}  // namespace devodiz::commands::linux_native::dbus
