#include "lib/app_context.hpp"

#include "lib/manifest_reader.hpp"
#include "lib/permission_sets.hpp"
#include "manifest_data.hpp"

#include <cstdlib>

namespace devodiz::lib {

std::expected<framework::Context, std::string> build_context_from(std::string_view manifest_json,
                                                                  framework::Icon icon,
                                                                  framework::AssetStore assets) {
    auto config = read_manifest(manifest_json);
    if (!config) {
        return std::unexpected(config.error());
    }
    framework::PackageInfo package{config->product_name, config->version};
    framework::Context ctx{.config = std::move(*config),
                           .package = std::move(package),
                           .icon = std::move(icon),
                           .assets = assets};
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
