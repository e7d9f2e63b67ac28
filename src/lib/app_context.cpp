#include "lib/app_context.hpp"

#include "lib/permission_sets.hpp"
#include "manifest_data.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace devodiz::lib {
namespace {

using nlohmann::json;

std::expected<framework::WindowConfig, std::string> window_from(const json& w) {
    if (!w.is_object() || !w.contains("label") || !w["label"].is_string()) {
        return std::unexpected("a window of the manifest has no label");
    }
    framework::WindowConfig c;
    c.label = w["label"].get<std::string>();
    c.url = w.value("url", "index.html");
    c.title = w.value("title", "");
    c.width = w.value("width", 800);
    c.height = w.value("height", 600);
    c.center = w.value("center", false);
    c.fullscreen = w.value("fullscreen", false);
    c.transparent = w.value("transparent", false);
    c.decorations = w.value("decorations", true);
    c.devtools = w.value("devtools", false);
    c.visible = w.value("visible", true);
    c.focus = w.value("focus", true);
    c.drag_drop = w.value("dragDropEnabled", true);
    return c;
}

}  // namespace

std::expected<framework::Context, std::string> build_context_from(std::string_view manifest_json,
                                                                  framework::Icon icon,
                                                                  framework::AssetStore assets) {
    json m = json::parse(manifest_json, nullptr, false);
    if (m.is_discarded() || !m.is_object()) {
        return std::unexpected("the manifest is not a JSON object");
    }
    framework::Context ctx{.config = {}, .package = {}, .icon = std::move(icon), .assets = assets};
    try {
        ctx.config.product_name = m.at("productName").get<std::string>();
        ctx.config.version = m.at("version").get<std::string>();
        ctx.config.identifier = m.at("identifier").get<std::string>();
        for (const auto& w : m.at("app").at("windows")) {
            auto c = window_from(w);
            if (!c) {
                return std::unexpected(c.error());
            }
            ctx.config.windows.push_back(std::move(*c));
        }
        const auto& security = m.at("app").at("security");
        if (security.contains("assetProtocol")) {
            for (const auto& p : security["assetProtocol"].value("scope", json::array())) {
                ctx.config.asset_protocol_scope.push_back(p.get<std::string>());
            }
        }
        ctx.config.plugins = m.value("plugins", json::object());
    } catch (const json::exception& e) {
        return std::unexpected(std::string("the manifest is incomplete: ") + e.what());
    }
    ctx.package = {ctx.config.product_name, ctx.config.version};
    ctx.permissions =
        std::make_shared<framework::permissions::PermissionAuthority>(permission_config(
            scope_dirs_from_environment(ctx.config.identifier), ctx.config.asset_protocol_scope));
    return ctx;
}

std::expected<framework::Context, std::string> build_app_context() {
#ifdef DEVODIZ_TEST_BUILD
    // Lets the harness prove the start-up failure path without a broken binary.
    if (const char* fail = std::getenv("DEVODIZ_TEST_FAIL_CONTEXT");
        fail && std::string_view(fail) == "1") {
        return std::unexpected("context creation was made to fail for a test");
    }
#endif
    const auto rgba = manifest::window_icon_rgba();
    framework::Icon icon{manifest::k_window_icon_size, manifest::k_window_icon_size,
                         std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
    return build_context_from(manifest::manifest_json(), std::move(icon),
                              framework::AssetStore::embedded());
}

}  // namespace devodiz::lib
