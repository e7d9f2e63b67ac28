#include "framework/permissions/url_pattern.hpp"

#include "framework/permissions/path_glob.hpp"
#include "text/ascii_case.hpp"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace devodiz::framework::permissions {
namespace {

struct UriDeleter {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriPtr = std::unique_ptr<GUri, UriDeleter>;

UriPtr parse(std::string_view url) {
    const std::string text(url);
    return UriPtr(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr));
}

// A glob where `*` also crosses '/' (hosts and paths of URLs have no hidden-component rule).
bool loose_glob(std::string_view pattern, std::string_view text) {
    std::string collapsed;
    for (char c : pattern) {
        if (c == '*' && !collapsed.empty() && collapsed.back() == '*') {
            continue;
        }
        collapsed += c;
    }
    return plain_glob_matches(collapsed, text);
}

bool opaque_matches(std::string_view pattern, std::string_view url) {
    const auto colon = pattern.find(':');
    const auto url_colon = url.find(':');
    if (colon == std::string_view::npos || url_colon == std::string_view::npos) {
        return false;
    }
    if (text::ascii_lower(pattern.substr(0, colon)) !=
        text::ascii_lower(url.substr(0, url_colon))) {
        return false;
    }
    // The URL must at least be well formed.
    if (!parse(url)) {
        return false;
    }
    return loose_glob(pattern.substr(colon + 1), url.substr(url_colon + 1));
}

}  // namespace

bool url_matches(std::string_view pattern, std::string_view url) {
    const auto sep = pattern.find("://");
    if (sep == std::string_view::npos) {
        return opaque_matches(pattern, url);
    }
    UriPtr uri = parse(url);
    if (!uri) {
        return false;
    }
    const std::string scheme = text::ascii_lower(pattern.substr(0, sep));
    const char* uri_scheme = g_uri_get_scheme(uri.get());
    if (!uri_scheme || text::ascii_lower(uri_scheme) != scheme) {
        return false;
    }
    std::string_view rest = pattern.substr(sep + 3);
    const auto slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    const std::string_view path_glob =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

    std::string_view host_glob = authority;
    std::string_view port_glob;
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host_glob = authority.substr(0, colon);
        port_glob = authority.substr(colon + 1);
    }
    const char* host = g_uri_get_host(uri.get());
    if (!host || *host == '\0') {
        return false;
    }
    if (!loose_glob(text::ascii_lower(host_glob), text::ascii_lower(host))) {
        return false;
    }
    if (!port_glob.empty() && port_glob != "*") {
        int port = g_uri_get_port(uri.get());
        if (port < 0) {
            port = scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
        }
        if (port < 0 || std::to_string(port) != port_glob) {
            return false;
        }
    }
    if (path_glob.empty() || path_glob == "/*" || path_glob == "/**") {
        return true;
    }
    const char* path = g_uri_get_path(uri.get());
    return loose_glob(path_glob, path && *path ? path : "/");
}

}  // namespace devodiz::framework::permissions
