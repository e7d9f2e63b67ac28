#include "lib/permission_sets.hpp"

#include "framework/permissions/canonical_path.hpp"

#include <glib.h>

#include <nlohmann/json.hpp>

#include <cstdio>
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
};

std::vector<std::string> texts(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) {
        out.push_back(entry.get<std::string>());
    }
    return out;
}

Scope scope_of(const Vars& v, const nlohmann::json& entries) {
    Scope s;
    for (const auto& entry : entries) {
        s.allow.push_back(v(entry.get<std::string>()));
    }
    return s;
}

// One set: who it applies to and its grants, each "plugin:<plugin>|<command>" with its scope.
PermissionSet set_of(const nlohmann::json& data) {
    PermissionSet set{.name = data.at("name").get<std::string>()};
    set.windows = texts(data.value("windows", nlohmann::json::array()));
    set.webviews = texts(data.value("webviews", nlohmann::json::array()));
    set.own_pages = data.value("own_pages", true);
    set.remote_urls = texts(data.value("remote_urls", nlohmann::json::array()));
    set.native_only_events = texts(data.value("native_only_events", nlohmann::json::array()));
    for (const auto& grant : data.at("grants")) {
        const auto plugin = grant.at("plugin").get<std::string>();
        const auto scope = grant.value("scope", std::string());
        for (const auto& command : grant.at("commands")) {
            set.grants.push_back(
                Grant{"plugin:" + plugin + "|" + command.get<std::string>(), scope});
        }
    }
    return set;
}

PermissionConfig config_of(const nlohmann::json& data, const Vars& v,
                           const std::vector<std::string>& asset_scope) {
    PermissionConfig c;
    // The dot-component rule keeps wildcards out of hidden directories, so the few hidden places
    // the launcher and the maps app need are named in `hidden_app_dirs`, each on its own: the
    // user's desktop entries, the user's flatpak exports and the offline maps of the application
    // data directory. "~/.ssh", "~/.gnupg", "~/.config" and the like stay out of reach.
    const Scope hidden = scope_of(v, data.at("hidden_app_dirs"));
    for (const auto& [name, scope] : data.at("scopes").items()) {
        Scope s = scope_of(v, scope.at("allow"));
        if (scope.value("with_hidden_app_dirs", false)) {
            s.allow.insert(s.allow.end(), hidden.allow.begin(), hidden.allow.end());
        }
        c.scopes[name] = std::move(s);
    }
    for (const auto& [plugin, scope] : data.at("global_scopes").items()) {
        c.global_scopes[plugin] = scope.get<std::string>();
    }
    c.file_plugins = texts(data.at("file_plugins"));
    for (const auto& entry : asset_scope) {
        c.asset_scope.allow.push_back(v(entry));
    }
    // The hidden places the launcher's icons and the maps app's tiles are loaded from.
    const Scope assets = scope_of(v, data.at("asset_scope"));
    c.asset_scope.allow.insert(c.asset_scope.allow.end(), assets.allow.begin(), assets.allow.end());
    c.host_windows = texts(data.at("host_windows"));
    // The app windows' shell group stays listed for `open` only: no program is granted to
    // `execute` or `spawn`, since nothing in the interface runs programs through them.
    for (const auto& set : data.at("sets")) {
        c.sets.push_back(set_of(set));
    }
    return c;
}

}  // namespace

PermissionConfig permission_config(const ScopeDirs& dirs,
                                   const std::vector<std::string>& asset_scope) {
    const Vars v{dirs};
    const auto data = nlohmann::json::parse(permission_sets_json(), nullptr, false);
    try {
        if (!data.is_discarded()) {
            return config_of(data, v, asset_scope);
        }
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "The compiled-in permission sets are malformed: %s\n", e.what());
        return {};
    }
    // No set: every plugin command is refused rather than allowed by a guess.
    std::fprintf(stderr, "The compiled-in permission sets are not JSON.\n");
    return {};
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
