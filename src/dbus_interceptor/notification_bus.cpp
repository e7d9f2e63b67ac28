#include "dbus_interceptor/notification_bus.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace devodiz::dbus_interceptor {
namespace {

constexpr const char* k_bus_name = "org.freedesktop.Notifications";
constexpr const char* k_object_path = "/org/freedesktop/Notifications";
constexpr const char* k_interface = "org.freedesktop.Notifications";

// RequestName flags and answers of the bus daemon.
constexpr std::uint32_t k_allow_replacement = 0x1;
constexpr std::uint32_t k_replace_existing = 0x2;
constexpr std::uint32_t k_do_not_queue = 0x4;
constexpr std::uint32_t k_primary_owner = 1;
constexpr std::uint32_t k_already_owner = 4;

/// Steps over one value of the message whose type `peekType` gave; variants are read at the
/// message level, never as sdbus::Variant (not safe beside other threads).
void skip_value(sdbus::Message& message, char type, const std::string& contents);

void skip_until_end(sdbus::Message& message) {
    for (;;) {
        std::string type;
        std::string contents;
        message.peekType(type, contents);
        if (type.empty() || type[0] == '\0') {
            return;
        }
        skip_value(message, type[0], contents);
    }
}

void skip_value(sdbus::Message& message, char type, const std::string& contents) {
    switch (type) {
        case 'y': {
            std::uint8_t v;
            message >> v;
            return;
        }
        case 'b': {
            bool v;
            message >> v;
            return;
        }
        case 'n': {
            std::int16_t v;
            message >> v;
            return;
        }
        case 'q': {
            std::uint16_t v;
            message >> v;
            return;
        }
        case 'i': {
            std::int32_t v;
            message >> v;
            return;
        }
        case 'u': {
            std::uint32_t v;
            message >> v;
            return;
        }
        case 'x': {
            std::int64_t v;
            message >> v;
            return;
        }
        case 't': {
            std::uint64_t v;
            message >> v;
            return;
        }
        case 'd': {
            double v;
            message >> v;
            return;
        }
        case 's': {
            std::string v;
            message >> v;
            return;
        }
        case 'o': {
            sdbus::ObjectPath v;
            message >> v;
            return;
        }
        case 'g': {
            sdbus::Signature v;
            message >> v;
            return;
        }
        case 'h': {
            sdbus::UnixFd v;  // closed again at once
            message >> v;
            return;
        }
        case 'v':
            message.enterVariant(contents);
            skip_until_end(message);
            message.exitVariant();
            return;
        case 'a':
            message.enterContainer(contents);
            skip_until_end(message);
            message.exitContainer();
            return;
        case 'e':
            message.enterDictEntry(contents);
            skip_until_end(message);
            message.exitDictEntry();
            return;
        case 'r':
            message.enterStruct(contents);
            skip_until_end(message);
            message.exitStruct();
            return;
        default:
            throw sdbus::Error("org.freedesktop.DBus.Error.InvalidArgs",
                               std::string("Unexpected value of type ") + type);
    }
}

/// The "urgency" hint of an a{sv} dictionary, only when it holds a byte.
std::optional<std::uint8_t> read_urgency(sdbus::Message& message) {
    std::optional<std::uint8_t> urgency;
    message.enterContainer("{sv}");
    while (message.enterDictEntry("sv")) {
        std::string key;
        message >> key;
        std::string type;
        std::string contents;
        message.peekType(type, contents);
        message.enterVariant(contents);
        if (key == "urgency" && contents == "y") {
            std::uint8_t level = 0;
            message >> level;
            urgency = level;
        } else {
            skip_until_end(message);
        }
        message.exitVariant();
        message.exitDictEntry();
    }
    message.clearFlags();
    message.exitContainer();
    return urgency;
}

void answer(sdbus::MethodCall& call, const std::function<void(sdbus::MethodReply&)>& fill = {}) {
    if (call.doesntExpectReply()) {
        return;
    }
    auto reply = call.createReply();
    if (fill) {
        fill(reply);
    }
    reply.send();
}

void request_name(sdbus::IConnection& connection) {
    auto daemon = sdbus::createProxy(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    auto call = daemon->createMethodCall("org.freedesktop.DBus", "RequestName");
    call << std::string(k_bus_name) << (k_allow_replacement | k_replace_existing | k_do_not_queue);
    auto reply = daemon->callMethod(call);
    std::uint32_t result = 0;
    reply >> result;
    if (result != k_primary_owner && result != k_already_owner) {
        throw sdbus::Error("org.freedesktop.DBus.Error.FileExists",
                           "Failed to request bus name (File exists)");
    }
}

}  // namespace

std::expected<std::unique_ptr<NotificationBus>, std::string> NotificationBus::serve(
    std::shared_ptr<NotificationServer> server) {
    std::unique_ptr<NotificationBus> bus(new NotificationBus());
    try {
        bus->connection_ = sdbus::createSessionBusConnection();
        bus->object_ = sdbus::createObject(*bus->connection_, k_object_path);
        auto& object = *bus->object_;

        object.registerMethod(
            k_interface, "Notify", "susssasa{sv}i",
            {"app_name", "replaces_id", "_app_icon", "summary", "body", "actions", "hints",
             "_expire_timeout"},
            // The library refuses a nameless result beside named arguments, so it is "id".
            "u", {"id"}, [server](sdbus::MethodCall call) {
                Notification notification;
                // Only sdbus::Error may leave a method callback: it becomes the error reply.
                try {
                    std::uint32_t replaces_id = 0;
                    std::string icon;
                    call >> notification.app_name >> replaces_id >> icon >> notification.summary >>
                        notification.body >> notification.actions;
                    notification.urgency = read_urgency(call);
                    std::int32_t expire_timeout = 0;
                    call >> expire_timeout;
                    const std::uint32_t id = server->notify(notification, replaces_id);
                    answer(call, [id](sdbus::MethodReply& reply) { reply << id; });
                } catch (const sdbus::Error&) {
                    throw;
                } catch (const std::exception& e) {
                    throw sdbus::Error("org.freedesktop.DBus.Error.Failed", e.what());
                }
            });
        // Nothing is on screen to close, but an answer keeps clients from failing.
        object.registerMethod(k_interface, "CloseNotification", "u", {"_id"}, "", {},
                              [](sdbus::MethodCall call) {
                                  std::uint32_t id = 0;
                                  call >> id;
                                  answer(call);
                              });
        object.registerMethod(k_interface, "GetCapabilities", "", {}, "as", {},
                              [](sdbus::MethodCall call) {
                                  answer(call, [](sdbus::MethodReply& reply) {
                                      reply << std::vector<std::string>{"body", "actions"};
                                  });
                              });
        object.registerMethod(
            k_interface, "GetServerInformation", "", {}, "ssss", {}, [](sdbus::MethodCall call) {
                answer(call, [](sdbus::MethodReply& reply) {
                    reply << std::string("Vividuv UR Ezarodavuvuv Ideriz")
                          << std::string("Veldmark") << std::string("1.0") << std::string("1.2");
                });
            });
        object.finishRegistration();
        // The object is in place before the name appears, so no early caller misses it.
        request_name(*bus->connection_);
        // The loop runs on a thread of ours: when the bus goes away the library throws there,
        // and that must end the service, not the shell.
        sdbus::IConnection* connection = bus->connection_.get();  // owned by the bus
        bus->loop_ = std::thread([connection] {
            try {
                connection->enterEventLoop();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "The notification server stopped serving: %s\n", e.what());
            }
        });
    } catch (const sdbus::Error& e) {
        return std::unexpected(std::string(e.what()));
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
    return bus;
}

NotificationBus::~NotificationBus() {
    if (connection_ && loop_.joinable()) {
        try {
            connection_->leaveEventLoop();
        } catch (...) {
            // A loop that already ended has nothing to leave.
        }
        loop_.join();
    }
    object_.reset();
    connection_.reset();
}

}  // namespace devodiz::dbus_interceptor
