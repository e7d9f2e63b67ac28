#include "commands/linux_native/mpris/media_control.hpp"

#include "commands/linux_native/mpris/mpris_players.hpp"
#include "runtime/work_limits.hpp"

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <exception>
#include <memory>
#include <vector>

namespace devodiz::commands::linux_native::mpris {
namespace {

constexpr auto k_bus_call_timeout = runtime::k_media_deadline;

const char* k_bus_name = "org.freedesktop.DBus";
const char* k_bus_path = "/org/freedesktop/DBus";
const char* k_player_path = "/org/mpris/MediaPlayer2";
const char* k_player_interface = "org.mpris.MediaPlayer2.Player";

// sdbus-c++ reports failures as sdbus::Error ("[error name] message"); anything else it
// throws is described the same way.
std::string describe(const std::exception& e) {
    return e.what();
}

std::vector<std::string> list_names(sdbus::IProxy& bus) {
    std::vector<std::string> names;
    try {
        bus.callMethod("ListNames")
            .onInterface(k_bus_name)
            .withTimeout(k_bus_call_timeout)
            .storeResultsTo(names);
    } catch (const std::exception&) {
        // A bus that cannot list its names has no player to offer.
        names.clear();
    }
    return names;
}

}  // namespace

dbus::Native media_control(MediaAction action) {
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        connection = sdbus::createSessionBusConnection();
    } catch (const std::exception& e) {
        return dbus::Native::err("D-Bus session bus unavailable: " + describe(e));
    }

    std::unique_ptr<sdbus::IProxy> bus;
    try {
        bus = sdbus::createProxy(*connection, k_bus_name, k_bus_path);
    } catch (const std::exception& e) {
        return dbus::Native::err("D-Bus error: " + describe(e));
    }

    const std::vector<std::string> players = rank_media_players(list_names(*bus));
    if (players.empty()) {
        return dbus::Native::err("No active media player found");
    }

    // Only the first player is addressed; its playback state is not consulted. The bus name
    // is checked as a destination when the call message is built.
    std::unique_ptr<sdbus::IProxy> player;
    sdbus::MethodCall call;
    try {
        player = sdbus::createProxy(*connection, players.front(), k_player_path);
        call = player->createMethodCall(k_player_interface, std::string(action.method));
    } catch (const std::exception& e) {
        return dbus::Native::err("Player error: " + describe(e));
    }

    try {
        player->callMethod(call, k_bus_call_timeout);
    } catch (const std::exception& e) {
        return dbus::Native::err("Media control failed: " + describe(e));
    }
    return dbus::Native::ok("Media: " + std::string(action.word));
}

}  // namespace devodiz::commands::linux_native::mpris
