#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdbus {
class Message;
}

namespace devodiz::commands::linux_native::dbus {

/// One D-Bus value read out of a message, with its D-Bus signature. A variant is unwrapped on
/// reading: the value carries the signature of what the variant held.
///
/// The access layer reads every reply into these instead of the library's own variant type: that
/// type builds each value on one library-wide helper connection whose reference count is not
/// thread-safe, and the network commands run their bus work on several threads at once.
class BusValue {
  public:
    using Items = std::vector<BusValue>;  // array elements, struct fields, or a dict entry's pair
    using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double,
                               std::string, std::vector<std::uint8_t>, Items>;

    BusValue() = default;
    BusValue(std::string signature, Value value)
        : signature_(std::move(signature)), value_(std::move(value)) {}

    const std::string& signature() const { return signature_; }

    /// Each accessor gives the value only when it has exactly that D-Bus type, else none.
    std::optional<bool> boolean() const;                           // "b"
    std::optional<std::uint8_t> byte() const;                      // "y"
    std::optional<std::uint32_t> u32() const;                      // "u"
    std::optional<std::string> string() const;                     // "s"
    std::optional<std::string> object_path() const;                // "o"
    std::optional<std::vector<std::uint8_t>> bytes() const;        // "ay"
    std::optional<std::vector<std::string>> object_paths() const;  // "ao"

    /// Array elements or struct fields; empty for other values.
    const Items& items() const;
    /// For a dictionary with text keys (a{s…}): the value under `key`, or nullptr.
    const BusValue* find(std::string_view key) const;

  private:
    std::string signature_;
    Value value_;
};

/// Reads the next complete value of `message`. Throws the library's error when none is left or
/// the message cannot be read; callers catch it at the access-layer boundary.
BusValue read_bus_value(sdbus::Message& message);

/// Reads every value left at the current level of `message`.
std::vector<BusValue> read_bus_values(sdbus::Message& message);

}  // namespace devodiz::commands::linux_native::dbus
