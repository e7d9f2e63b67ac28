#include "lib/manifest_reader.hpp"

#include <nlohmann/json.hpp>

#include <limits>

namespace devodiz::lib {
namespace {

using nlohmann::json;

// A window size in logical pixels: a whole number that fits an `int`, or `fallback` when the
// key is absent. The engine takes `int` sizes; a larger number cannot be converted safely.
std::expected<int, std::string> window_size(const json& w, const std::string& label,
                                            const char* key, int fallback) {
    const auto it = w.find(key);
    if (it == w.end()) {
        return fallback;
    }
    const auto fail = [&] {
        return std::unexpected("the manifest's window \"" + label + "\" has a " + key +
                               " that is not a whole number of pixels within the range of int");
    };
    if (it->is_number_unsigned()) {
        const auto n = it->get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::expected<int, std::string>(static_cast<int>(n))
                   : fail();
    }
    if (it->is_number_integer()) {
        const auto n = it->get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
                   ? std::expected<int, std::string>(static_cast<int>(n))
                   : fail();
    }
    return fail();
}

std::expected<framework::WindowConfig, std::string> window_from(const json& w) {
    if (!w.is_object() || !w.contains("label") || !w["label"].is_string()) {
        return std::unexpected("a window of the manifest has no label");
    }
    framework::WindowConfig c;
    c.label = w["label"].get<std::string>();
    c.url = w.value("url", "index.html");
    c.title = w.value("title", "");
    auto width = window_size(w, c.label, "width", 800);
    if (!width) {
        return std::unexpected(width.error());
    }
    auto height = window_size(w, c.label, "height", 600);
    if (!height) {
        return std::unexpected(height.error());
    }
    c.width = *width;
    c.height = *height;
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

std::expected<framework::AppConfig, std::string> read_manifest(std::string_view manifest_json) {
    const json m = json::parse(manifest_json, nullptr, false);
    if (m.is_discarded() || !m.is_object()) {
        return std::unexpected("the manifest is not a JSON object");
    }
    framework::AppConfig config;
    try {
        config.product_name = m.at("productName").get<std::string>();
        config.version = m.at("version").get<std::string>();
        config.identifier = m.at("identifier").get<std::string>();
        for (const auto& w : m.at("app").at("windows")) {
            auto c = window_from(w);
            if (!c) {
                return std::unexpected(c.error());
            }
            config.windows.push_back(std::move(*c));
        }
        const auto& security = m.at("app").at("security");
        if (security.contains("assetProtocol")) {
            for (const auto& p : security["assetProtocol"].value("scope", json::array())) {
                config.asset_protocol_scope.push_back(p.get<std::string>());
            }
        }
        config.plugins = m.value("plugins", json::object());
    } catch (const json::exception& e) {
        return std::unexpected(std::string("the manifest is incomplete: ") + e.what());
    }
    return config;
}

}  // namespace devodiz::lib
