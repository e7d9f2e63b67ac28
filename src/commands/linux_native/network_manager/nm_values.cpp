#include "commands/linux_native/network_manager/nm_values.hpp"

#include "text/utf8_text.hpp"

#include <string_view>

namespace devodiz::commands::linux_native::network_manager {
namespace {

constexpr std::uint32_t k_ap_flag_privacy = 0x1;  // NetworkManager's NM_802_11_AP_FLAGS_PRIVACY

}  // namespace

std::string ap_security(std::uint32_t flags, std::uint32_t wpa_flags, std::uint32_t rsn_flags) {
    if (rsn_flags != 0) {
        return "WPA2";
    }
    if (wpa_flags != 0) {
        return "WPA";
    }
    if ((flags & k_ap_flag_privacy) != 0) {
        return "WEP";
    }
    return "";
}

std::optional<std::string> ov_str(const dbus::BusValue& value) {
    return value.string();
}

std::string ssid_text(std::span<const std::uint8_t> bytes) {
    return text::utf8_lossy(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace devodiz::commands::linux_native::network_manager
