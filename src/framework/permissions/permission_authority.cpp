#include "framework/permissions/permission_authority.hpp"

#include "framework/bridge_script.hpp"
#include "framework/permissions/canonical_path.hpp"
#include "framework/permissions/loopback_url.hpp"
#include "framework/permissions/path_glob.hpp"
#include "framework/permissions/url_pattern.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace devodiz::framework::permissions {
namespace {

bool any_glob(const std::vector<std::string>& globs, std::string_view label) {
    return std::any_of(globs.begin(), globs.end(),
                       [&](const std::string& g) { return plain_glob_matches(g, label); });
}

std::string_view plugin_of(std::string_view command) {
    if (!command.starts_with("plugin:")) {
        return {};
    }
    command.remove_prefix(7);
    return command.substr(0, command.find('|'));
}

void append(Scope& to, const Scope& from) {
    to.allow.insert(to.allow.end(), from.allow.begin(), from.allow.end());
    to.deny.insert(to.deny.end(), from.deny.begin(), from.deny.end());
}

}  // namespace

std::string not_allowed_text(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

PermissionAuthority::PermissionAuthority(PermissionConfig config) : config_(std::move(config)) {}

bool PermissionAuthority::is_own_page(std::string_view url) {
    const std::string_view origin = k_app_origin;
    return url.size() > origin.size() && url.starts_with(origin) && url[origin.size()] == '/';
}

bool PermissionAuthority::applies(const PermissionSet& set, const Caller& caller) const {
    const bool page_fits =
        is_own_page(caller.page_url)
            ? set.own_pages
            : std::any_of(set.remote_urls.begin(), set.remote_urls.end(),
                          [&](const std::string& p) { return url_matches(p, caller.page_url); });
    if (!page_fits) {
        return false;
    }
    return (!caller.window_label.empty() && any_glob(set.windows, caller.window_label)) ||
           any_glob(set.webviews, caller.webview_label);
}

std::expected<std::shared_ptr<const CommandScope>, std::string> PermissionAuthority::authorize(
    const Caller& caller, std::string_view command) const {
    auto scope = std::make_shared<CommandScope>();
    bool granted = false;
    for (const auto& set : config_.sets) {
        if (!applies(set, caller)) {
            continue;
        }
        for (const auto& grant : set.grants) {
            if (grant.command != command) {
                continue;
            }
            granted = true;
            if (auto it = config_.scopes.find(grant.scope); it != config_.scopes.end()) {
                append(scope->entries, it->second);
            }
        }
    }
    if (!granted) {
        return std::unexpected(not_allowed_text(command));
    }
    const std::string_view plugin = plugin_of(command);
    if (auto g = config_.global_scopes.find(plugin); g != config_.global_scopes.end()) {
        if (auto it = config_.scopes.find(g->second); it != config_.scopes.end()) {
            append(scope->entries, it->second);
        }
    }
    scope->takes_admissions = std::find(config_.file_plugins.begin(), config_.file_plugins.end(),
                                        plugin) != config_.file_plugins.end();
    return scope;
}

bool PermissionAuthority::allows_host_command(const Caller& caller,
                                              std::string_view command) const {
    if (!is_own_page(caller.page_url)) {
        return false;
    }
    if (!config_.any_own_page_prefix.empty() && command.starts_with(config_.any_own_page_prefix)) {
        return true;
    }
    if (caller.webview_label != caller.window_label) {
        return false;
    }
    return std::find(config_.host_windows.begin(), config_.host_windows.end(),
                     caller.webview_label) != config_.host_windows.end();
}

EventRoute PermissionAuthority::route_page_event(const Caller& caller,
                                                 std::string_view name) const {
    constexpr std::string_view k_emit = "plugin:event|emit";
    bool granted = false;
    const std::vector<std::string>* restricted = nullptr;
    for (const auto& set : config_.sets) {
        if (!applies(set, caller)) {
            continue;
        }
        const bool emits = std::any_of(set.grants.begin(), set.grants.end(),
                                       [&](const Grant& g) { return g.command == k_emit; });
        granted = granted || emits;
        // A restricted set wins over any other that also applies to the caller.
        if (!set.native_only_events.empty()) {
            restricted = &set.native_only_events;
        }
    }
    if (!granted) {
        return EventRoute::Refused;
    }
    if (!restricted) {
        return EventRoute::Everywhere;
    }
    return std::find(restricted->begin(), restricted->end(), name) != restricted->end()
               ? EventRoute::NativeOnly
               : EventRoute::Refused;
}

bool PermissionAuthority::admitted(std::string_view canonical) const {
    std::lock_guard lock(mutex_);
    return std::any_of(admitted_.begin(), admitted_.end(), [&](const Admitted& a) {
        if (canonical == a.path) {
            return true;
        }
        if (!a.recursive) {
            return false;
        }
        const std::string prefix = a.path == "/" ? "/" : a.path + "/";
        return canonical.starts_with(prefix);
    });
}

bool PermissionAuthority::allows(const CommandScope& scope, std::string_view canonical) const {
    auto hit = [&](const std::string& p) { return path_glob_matches(p, canonical); };
    if (std::any_of(scope.entries.deny.begin(), scope.entries.deny.end(), hit)) {
        return false;
    }
    return std::any_of(scope.entries.allow.begin(), scope.entries.allow.end(), hit) ||
           (scope.takes_admissions && admitted(canonical));
}

std::expected<std::string, std::string> PermissionAuthority::check_path(
    const CommandScope& scope, std::string_view path) const {
    auto canonical = canonical_path(path);
    if (!canonical || !allows(scope, *canonical)) {
        return std::unexpected("forbidden path: " + std::string(path));
    }
    return std::move(*canonical);
}

std::expected<std::string, std::string> PermissionAuthority::check_entry(
    const CommandScope& scope, std::string_view path) const {
    auto forbidden = [&] { return std::unexpected("forbidden path: " + std::string(path)); };
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.remove_suffix(1);
    }
    const auto slash = trimmed.rfind('/');
    if (slash == std::string_view::npos) {
        return forbidden();
    }
    const std::string_view name = trimmed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return check_path(scope, path);  // names a directory, never a link
    }
    auto parent = canonical_path(slash == 0 ? std::string_view("/") : trimmed.substr(0, slash));
    if (!parent) {
        return forbidden();
    }
    std::string entry = (*parent == "/" ? std::string() : *parent) + "/" + std::string(name);
    if (!allows(scope, entry)) {
        return forbidden();
    }
    // Where the entry leads (the entry itself unless it is a link) must be in scope too, so a
    // link cannot carry a command into a place the scope keeps out. A link that leads nowhere
    // resolvable (a loop) is judged by its own place alone: only the link can be acted on.
    auto target = canonical_path(entry);
    if (!target) {
        struct stat st {};
        return ::lstat(entry.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
                   ? std::expected<std::string, std::string>(std::move(entry))
                   : forbidden();
    }
    if (*target != entry && !allows(scope, *target)) {
        return forbidden();
    }
    return entry;
}

std::expected<void, std::string> PermissionAuthority::check_url(const CommandScope& scope,
                                                                std::string_view url) const {
    auto hit = [&](const std::string& p) { return url_matches(p, url); };
    if (std::any_of(scope.entries.deny.begin(), scope.entries.deny.end(), hit) ||
        !std::any_of(scope.entries.allow.begin(), scope.entries.allow.end(), hit)) {
        return std::unexpected("url not allowed on the configured scope: " + std::string(url));
    }
    if (config_.loopback_only && !stays_on_loopback(url)) {
        std::fprintf(stderr, "[loopback] the test build refused %.*s: not a loopback address\n",
                     static_cast<int>(url.size()), url.data());
        return std::unexpected("url outside loopback refused by the test build: " +
                               std::string(url));
    }
    return {};
}

bool PermissionAuthority::asset_allows(std::string_view canonical) const {
    const Scope& scope = config_.asset_scope;
    auto hit = [&](const std::string& p) { return path_glob_matches(p, canonical); };
    if (std::any_of(scope.deny.begin(), scope.deny.end(), hit)) {
        return false;
    }
    return std::any_of(scope.allow.begin(), scope.allow.end(), hit) || admitted(canonical);
}

void PermissionAuthority::admit(std::string_view path, bool recursive) {
    auto canonical = canonical_path(path);
    if (!canonical) {
        return;
    }
    std::lock_guard lock(mutex_);
    for (auto& a : admitted_) {
        if (a.path == *canonical) {
            a.recursive = a.recursive || recursive;
            return;
        }
    }
    admitted_.push_back({std::move(*canonical), recursive});
}

}  // namespace devodiz::framework::permissions
