#include "commands/system_health/dependency_table.hpp"

namespace devodiz::commands::system_health {

const std::vector<Dependency>& dependency_table() {
    static const std::vector<Dependency> table = {
        {"bluetoothctl", {"bluetoothctl"}, "Please install 'bluez' via your package manager."},
        {"nmcli", {"nmcli"}, "Please install 'network-manager' via your package manager."},
        {"audio_cli",
         {"wpctl", "pactl"},
         "Please install 'wireplumber' (wpctl) or 'pulseaudio-utils' (pactl)."},
        {"playerctl", {"playerctl"}, "Please install 'playerctl' via your package manager."},
        {"wlr-randr", {"wlr-randr"}, "Please install 'wlr-randr' via your package manager."},
        {"brightnessctl",
         {"brightnessctl"},
         "Please install 'brightnessctl' via your package manager."},
        {"wlrctl", {"wlrctl"}, "Please install 'wlrctl' via your package manager."},
    };
    return table;
}

}  // namespace devodiz::commands::system_health
