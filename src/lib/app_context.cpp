#include "lib/app_context.hpp"

#include "lib/manifest_reader.hpp"
#include "lib/permission_sets.hpp"
#include "manifest_data.hpp"

#include <cstdlib>

namespace devodiz::lib {

std::expected<framework::Context, std::string> build_context_from(
    std::string_view manifest_json, framework::Icon icon, framework::AssetStore assets,
    const std::function<void(framework::permissions::PermissionConfig&)>& widen_permissions) {
    auto config = read_manifest(manifest_json);
    if (!config) {
        return std::unexpected(config.error());
    }
    framework::PackageInfo package{config->product_name, config->version};
    framework::Context ctx{.config = std::move(*config),
                           .package = std::move(package),
                           .icon = std::move(icon),
                           .assets = assets};
    auto permissions = permission_config(scope_dirs_from_environment(ctx.config.identifier),
                                         ctx.config.asset_protocol_scope);
    if (widen_permissions) {
        widen_permissions(permissions);
    }
    ctx.permissions =
        std::make_shared<framework::permissions::PermissionAuthority>(std::move(permissions));
    return ctx;
}

std::expected<framework::Context, std::string> build_app_context(const TestHooks& hooks) {
    if (hooks.fail_context) {
        return std::unexpected("context creation was made to fail for a test");
    }
    const auto rgba = manifest::window_icon_rgba();
    framework::Icon icon{manifest::k_window_icon_size, manifest::k_window_icon_size,
                         std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
    auto context = build_context_from(manifest::manifest_json(), std::move(icon),
                                      framework::AssetStore::embedded(), hooks.widen_permissions);
    if (context && hooks.adjust_windows) {
        hooks.adjust_windows(context->config.windows);
    }
    return context;
}

}  // namespace devodiz::lib
