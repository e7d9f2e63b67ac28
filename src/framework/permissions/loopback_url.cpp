#include "framework/permissions/loopback_url.hpp"

#include <glib.h>

#include <array>
#include <string>

namespace devodiz::framework::permissions {
namespace {

bool reaches_no_network(std::string_view scheme) {
    static constexpr std::array<std::string_view, 5> k_local = {"app", "asset", "data", "blob",
                                                                "about"};
    for (std::string_view local : k_local) {
        if (g_ascii_strncasecmp(scheme.data(), local.data(), local.size()) == 0 &&
            scheme.size() == local.size()) {
            return true;
        }
    }
    return false;
}

bool is_loopback_host(std::string_view host) {
    if (g_ascii_strcasecmp(std::string(host).c_str(), "localhost") == 0 || host == "::1" ||
        host == "[::1]") {
        return true;
    }
    // 127.0.0.0/8, written as four decimal parts.
    if (!host.starts_with("127.")) {
        return false;
    }
    int parts = 2;  // "127" and the part after its dot
    bool digit_seen = false;
    for (char c : host.substr(4)) {
        if (c == '.') {
            if (!digit_seen) {
                return false;
            }
            ++parts;
            digit_seen = false;
        } else if (g_ascii_isdigit(c)) {
            digit_seen = true;
        } else {
            return false;
        }
    }
    return parts == 4 && digit_seen;
}

}  // namespace

bool stays_on_loopback(std::string_view url) {
    const std::string text(url);
    GError* error = nullptr;
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, &error);
    if (!uri) {
        g_clear_error(&error);
        const auto colon = url.find(':');
        return colon != std::string_view::npos && reaches_no_network(url.substr(0, colon));
    }
    const std::string_view scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    const bool stays = reaches_no_network(scheme) || (host && is_loopback_host(host));
    g_uri_unref(uri);
    return stays;
}

}  // namespace devodiz::framework::permissions
