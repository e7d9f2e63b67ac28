#pragma once

#include "framework/permissions/permission_set.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace devodiz::lib {

/// The directories the scopes' variables stand for, resolved once at start.
struct ScopeDirs {
    std::string home;      // $HOME
    std::string temp;      // $TEMP
    std::string app_data;  // the application data directory
};

/// The event the in-app browser's page script answers the host with; the only one its pages
/// may emit, and only to native listeners.
inline constexpr std::string_view k_browser_event = "tarni://browser";

/// The permission sets as compiled in: manifest/permissions.json, next to the manifest.
std::string_view permission_sets_json();

/// The two compiled-in permission sets (`app-windows` for `main` and `second`, `browser-pages`
/// for the in-app browser's views), their scopes, the local-file scheme's scope and the windows
/// that may call the host's own commands. `asset_scope` is the manifest's list for the local-file
/// scheme, with its variables unresolved.
framework::permissions::PermissionConfig permission_config(
    const ScopeDirs& dirs, const std::vector<std::string>& asset_scope);

/// $HOME, the temporary directory and the data directory of `identifier`, from the environment.
ScopeDirs scope_dirs_from_environment(const std::string& identifier);

}  // namespace devodiz::lib
