#pragma once

#include "framework/asset_store.hpp"
#include "framework/permissions/permission_authority.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::framework {

/// How one window is created.
struct WindowConfig {
    std::string label;
    std::string url;  // a page of the asset store ("index.html?screen=second") or an absolute URL
    std::string title;
    int width = 800;   // logical px, when not fullscreen
    int height = 600;  // logical px, when not fullscreen
    bool center = false;
    bool fullscreen = false;
    bool transparent = false;
    bool decorations = true;
    bool devtools = false;
    bool visible = true;
    bool focus = true;
    bool drag_drop = true;
    std::optional<int> monitor;  // index in the display's monitor list
};

struct PackageInfo {
    std::string name;
    std::string version;
};

/// A window icon as 8-bit RGBA samples, rows from the top.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct AppConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowConfig> windows;
    std::vector<std::string> asset_protocol_scope;
    nlohmann::json plugins = nlohmann::json::object();
};

/// Everything the framework needs from the application before the event loop starts.
struct Context {
    AppConfig config;
    PackageInfo package;
    Icon icon;
    AssetStore assets;
    /// Decides every call, event, path and URL; without one every plugin command is refused.
    std::shared_ptr<permissions::PermissionAuthority> permissions;
};

}  // namespace devodiz::framework
