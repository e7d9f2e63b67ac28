#include "lib/permission_sets.hpp"

#include "framework/permissions/canonical_path.hpp"

#include <glib.h>

#include <array>
#include <initializer_list>

namespace devodiz::lib {
namespace {

using framework::permissions::Grant;
using framework::permissions::PermissionConfig;
using framework::permissions::PermissionSet;
using framework::permissions::Scope;

struct Vars {
    const ScopeDirs& dirs;

    // "$HOME/x" → "/home/u/x"; a directory without a trailing "/".
    std::string operator()(std::string_view entry) const {
        for (auto [name, value] :
             {std::pair<std::string_view, const std::string&>{"$HOME", dirs.home},
              {"$TEMP", dirs.temp},
              {"$APPDATA", dirs.app_data}}) {
            if (entry.starts_with(name)) {
                std::string base = value;
                while (base.size() > 1 && base.back() == '/') {
                    base.pop_back();
                }
                std::string rest(entry.substr(name.size()));
                return base == "/" && rest.starts_with("/") ? rest : base + rest;
            }
        }
        return std::string(entry);
    }

    Scope paths(std::initializer_list<std::string_view> entries) const {
        Scope s;
        for (auto e : entries) {
            s.allow.push_back((*this)(e));
        }
        return s;
    }
};

Scope urls(std::initializer_list<std::string_view> entries) {
    Scope s;
    for (auto e : entries) {
        s.allow.emplace_back(e);
    }
    return s;
}

void grant_all(PermissionSet& set, std::string_view group,
               std::initializer_list<std::string_view> commands, std::string_view scope = {}) {
    for (auto c : commands) {
        std::string full = "plugin:";
        full += group;
        full += '|';
        full += c;
        set.grants.push_back(Grant{std::move(full), std::string(scope)});
    }
}

// The dot-component rule keeps wildcards out of hidden directories, so the few hidden places
// the launcher and the maps app need are named here, each on its own: the user's desktop
// entries, the user's flatpak exports and the offline maps of the application data directory.
// "~/.ssh", "~/.gnupg", "~/.config" and the like stay out of reach.
constexpr std::array<std::string_view, 6> k_hidden_app_dirs = {
    "$HOME/.local/share/applications",
    "$HOME/.local/share/applications/**",
    "$HOME/.local/share/flatpak/exports/share/applications",
    "$HOME/.local/share/flatpak/exports/share/applications/**",
    "$APPDATA/maps",
    "$APPDATA/maps/**",
};

Scope with_hidden_app_dirs(const Vars& v, Scope s) {
    for (auto e : k_hidden_app_dirs) {
        s.allow.push_back(v(e));
    }
    return s;
}

}  // namespace

PermissionConfig permission_config(const ScopeDirs& dirs,
                                   const std::vector<std::string>& asset_scope) {
    const Vars v{dirs};
    PermissionConfig c;

    c.scopes["fs-list"] = with_hidden_app_dirs(
        v, v.paths({"$HOME", "$HOME/*", "$HOME/**", "/Applications", "/Applications/**",
                    "/System/Applications", "/System/Applications/**", "/usr/share/applications",
                    "/usr/share/applications/**", "/var/lib/snapd/desktop/applications",
                    "/var/lib/snapd/desktop/applications/**",
                    "/var/lib/flatpak/exports/share/applications",
                    "/var/lib/flatpak/exports/share/applications/**", "/", "/*", "/**"}));
    c.scopes["fs-read"] = with_hidden_app_dirs(
        v, v.paths({"$HOME", "$HOME/*", "$HOME/**", "$TEMP/**", "/Applications/**",
                    "/System/Applications/**", "/usr/share/applications/**",
                    "/var/lib/snapd/desktop/applications/**",
                    "/var/lib/flatpak/exports/share/applications/**", "/", "/*", "/**"}));
    c.scopes["fs-read-text"] = with_hidden_app_dirs(
        v, v.paths({"$HOME", "$HOME/*", "$HOME/**", "/Applications/**", "/System/Applications/**",
                    "/usr/share/applications/**", "/var/lib/snapd/desktop/applications/**",
                    "/var/lib/flatpak/exports/share/applications/**", "/", "/*", "/**"}));
    c.scopes["fs-change"] = v.paths({"$HOME", "$HOME/*", "$HOME/**", "$TEMP/**", "/", "/*", "/**"});
    c.scopes["http"] = urls({"http://localhost:*", "http://127.0.0.1:*", "https://localhost:*",
                             "https://127.0.0.1:*", "https://**", "http://**"});
    c.scopes["opener"] = urls({"mailto:*", "tel:*", "http://*", "https://*"});
    c.global_scopes["opener"] = "opener";
    c.file_plugins = {"fs"};

    for (const auto& entry : asset_scope) {
        c.asset_scope.allow.push_back(v(entry));
    }
    // The hidden places the launcher's icons and the maps app's tiles are loaded from.
    for (auto e : {"$HOME/.local/share/applications/**", "$HOME/.local/share/flatpak/exports/**",
                   "$APPDATA/maps/**"}) {
        c.asset_scope.allow.push_back(v(e));
    }
    c.host_windows = {"main", "second"};

    PermissionSet app{.name = "app-windows", .windows = {"main", "second"}};
    grant_all(app, "app",
              {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
               "supports_multiple_windows", "version", "app_framework_version"});
    grant_all(app, "event", {"emit", "emit_to", "listen", "unlisten"});
    grant_all(app, "image", {"from_bytes", "from_path", "new", "rgba", "size"});
    grant_all(app, "menu",
              {"append",
               "create_default",
               "get",
               "insert",
               "is_checked",
               "is_enabled",
               "items",
               "new",
               "popup",
               "prepend",
               "remove",
               "remove_at",
               "set_accelerator",
               "set_as_app_menu",
               "set_as_help_menu_for_nsapp",
               "set_as_window_menu",
               "set_as_windows_menu_for_nsapp",
               "set_checked",
               "set_enabled",
               "set_icon",
               "set_text",
               "text"});
    grant_all(app, "path",
              {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
               "resolve_directory"});
    grant_all(app, "resources", {"close"});
    grant_all(app, "tray",
              {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
               "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click",
               "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"});
    grant_all(app, "webview",
              {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"});
    grant_all(app, "window",
              {"activity_name",
               "available_monitors",
               "current_monitor",
               "cursor_position",
               "get_all_windows",
               "inner_position",
               "inner_size",
               "is_always_on_top",
               "is_closable",
               "is_decorated",
               "is_enabled",
               "is_focused",
               "is_fullscreen",
               "is_maximizable",
               "is_maximized",
               "is_minimizable",
               "is_minimized",
               "is_resizable",
               "is_visible",
               "monitor_from_point",
               "outer_position",
               "outer_size",
               "primary_monitor",
               "scale_factor",
               "scene_identifier",
               "theme",
               "title",
               "internal_toggle_maximize"});
    grant_all(app, "clipboard-manager", {"read_text", "write_text"});
    grant_all(app, "dialog", {"message", "open", "save"});
    grant_all(app, "fs", {"read_dir"}, "fs-list");
    grant_all(app, "fs", {"read_file", "stat"}, "fs-read");
    grant_all(app, "fs", {"read_text_file"}, "fs-read-text");
    grant_all(app, "fs", {"write_file", "write", "open", "mkdir", "remove", "rename", "copy_file"},
              "fs-change");
    grant_all(app, "http",
              {"fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body"},
              "http");
    grant_all(app, "opener", {"open_url", "reveal_item_in_dir"});
    grant_all(app, "process", {"exit", "restart"});
    // The shell group stays listed for `open` only: no program is granted to `execute` or
    // `spawn`, since nothing in the interface runs programs through them.
    grant_all(app, "shell", {"open"});
    grant_all(app, "updater", {"check", "download", "install", "download_and_install"});
    c.sets.push_back(std::move(app));

    PermissionSet browser{.name = "browser-pages",
                          .webviews = {"tarni-browser-*"},
                          .remote_urls = {"http://*", "https://*", "http://*/*", "https://*/*"},
                          .native_only_events = {std::string(k_browser_event)}};
    grant_all(browser, "event", {"emit"});
    c.sets.push_back(std::move(browser));
    return c;
}

ScopeDirs scope_dirs_from_environment(const std::string& identifier) {
    // Checked paths are canonical, so the patterns' bases must be too (a home behind a link).
    auto canonical = [](std::string path) {
        auto c = framework::permissions::canonical_path(path);
        return c ? *c : path;
    };
    ScopeDirs d;
    d.home = canonical(g_get_home_dir());
    d.temp = canonical(g_get_tmp_dir());
    d.app_data = canonical(std::string(g_get_user_data_dir()) + "/" + identifier);
    return d;
}

}  // namespace devodiz::lib
