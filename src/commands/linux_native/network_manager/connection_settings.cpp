#include "commands/linux_native/network_manager/connection_settings.hpp"

namespace devodiz::commands::linux_native::network_manager {

ConnectionSettings wifi_connection_settings(const std::string& ssid, const std::string& password) {
    ConnectionSettings settings{
        {"connection", {{"id", ssid}, {"type", std::string("802-11-wireless")}}},
        {"802-11-wireless",
         {{"ssid", std::vector<std::uint8_t>(ssid.begin(), ssid.end())},
          {"mode", std::string("infrastructure")}}},
    };
    if (!password.empty()) {
        settings.push_back({"802-11-wireless-security",
                            {{"key-mgmt", std::string("wpa-psk")}, {"psk", password}}});
    }
    return settings;
}

}  // namespace devodiz::commands::linux_native::network_manager
