#include "commands/linux_native/dbus/bus_value.hpp"

#include <sdbus-c++/Error.h>
#include <sdbus-c++/Message.h>
#include <sdbus-c++/Types.h>

#include <cerrno>

namespace devodiz::commands::linux_native::dbus {
namespace {

const BusValue::Items k_no_items;

template <class T>
const T* held(const BusValue::Value& value) {
    return std::get_if<T>(&value);
}

bool at_end(const sdbus::Message& message) {
    std::string type;
    std::string contents;
    message.peekType(type, contents);
    return type.empty() || type[0] == '\0';
}

template <class T>
T read_basic(sdbus::Message& message) {
    T value{};
    message >> value;
    if (!message) {
        throw sdbus::createError(EBADMSG, "The reply could not be read");
    }
    return value;
}

BusValue read_container(sdbus::Message& message, char type, const std::string& contents) {
    BusValue::Items items;
    switch (type) {
        case 'a':
            if (contents == "y") {
                auto bytes = read_basic<std::vector<std::uint8_t>>(message);
                return BusValue("ay", std::move(bytes));
            }
            message.enterContainer(contents);
            while (!at_end(message)) {
                items.push_back(read_bus_value(message));
            }
            message.exitContainer();
            return BusValue("a" + contents, std::move(items));
        case 'e':
            message.enterDictEntry(contents);
            items.push_back(read_bus_value(message));
            items.push_back(read_bus_value(message));
            message.exitDictEntry();
            return BusValue("{" + contents + "}", std::move(items));
        case 'r':
            message.enterStruct(contents);
            while (!at_end(message)) {
                items.push_back(read_bus_value(message));
            }
            message.exitStruct();
            return BusValue("(" + contents + ")", std::move(items));
        case 'v': {
            message.enterVariant(contents);
            BusValue inner = read_bus_value(message);
            message.exitVariant();
            return inner;
        }
        default:
            throw sdbus::createError(EBADMSG, std::string("Unsupported D-Bus type ") + type);
    }
}

}  // namespace

std::optional<bool> BusValue::boolean() const {
    if (signature_ != "b") {
        return std::nullopt;
    }
    return *held<bool>(value_);
}

std::optional<std::uint8_t> BusValue::byte() const {
    if (signature_ != "y") {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*held<std::uint64_t>(value_));
}

std::optional<std::uint32_t> BusValue::u32() const {
    if (signature_ != "u") {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*held<std::uint64_t>(value_));
}

std::optional<std::string> BusValue::string() const {
    if (signature_ != "s") {
        return std::nullopt;
    }
    return *held<std::string>(value_);
}

std::optional<std::string> BusValue::object_path() const {
    if (signature_ != "o") {
        return std::nullopt;
    }
    return *held<std::string>(value_);
}

std::optional<std::vector<std::uint8_t>> BusValue::bytes() const {
    if (signature_ != "ay") {
        return std::nullopt;
    }
    return *held<std::vector<std::uint8_t>>(value_);
}

std::optional<std::vector<std::string>> BusValue::object_paths() const {
    if (signature_ != "ao") {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (const auto& item : items()) {
        paths.push_back(*item.object_path());
    }
    return paths;
}

const BusValue::Items& BusValue::items() const {
    const auto* items = held<Items>(value_);
    return items ? *items : k_no_items;
}

const BusValue* BusValue::find(std::string_view key) const {
    if (!signature_.starts_with("a{s")) {
        return nullptr;
    }
    for (const auto& entry : items()) {
        const auto& pair = entry.items();
        if (pair.size() == 2 && pair[0].string() == key) {
            return &pair[1];
        }
    }
    return nullptr;
}

BusValue read_bus_value(sdbus::Message& message) {
    std::string type;
    std::string contents;
    message.peekType(type, contents);
    if (type.empty() || type[0] == '\0') {
        throw sdbus::createError(EBADMSG, "The reply holds fewer values than expected");
    }
    switch (type[0]) {
        case 'b':
            return BusValue("b", read_basic<bool>(message));
        case 'y':
            return BusValue("y", std::uint64_t{read_basic<std::uint8_t>(message)});
        case 'q':
            return BusValue("q", std::uint64_t{read_basic<std::uint16_t>(message)});
        case 'u':
            return BusValue("u", std::uint64_t{read_basic<std::uint32_t>(message)});
        case 't':
            return BusValue("t", read_basic<std::uint64_t>(message));
        case 'n':
            return BusValue("n", std::int64_t{read_basic<std::int16_t>(message)});
        case 'i':
            return BusValue("i", std::int64_t{read_basic<std::int32_t>(message)});
        case 'x':
            return BusValue("x", read_basic<std::int64_t>(message));
        case 'd':
            return BusValue("d", read_basic<double>(message));
        case 's':
            return BusValue("s", read_basic<std::string>(message));
        case 'o':
            return BusValue("o", std::string(read_basic<sdbus::ObjectPath>(message)));
        case 'g':
            return BusValue("g", std::string(read_basic<sdbus::Signature>(message)));
        case 'h':
            read_basic<sdbus::UnixFd>(message);  // a descriptor is of no use here: closed at once
            return BusValue("h", std::monostate{});
        default:
            return read_container(message, type[0], contents);
    }
}

std::vector<BusValue> read_bus_values(sdbus::Message& message) {
    std::vector<BusValue> values;
    while (!at_end(message)) {
        values.push_back(read_bus_value(message));
    }
    return values;
}

}  // namespace devodiz::commands::linux_native::dbus
