#pragma once

#include "framework/config.hpp"
#include "lib/test_hooks.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::lib {

/// Builds the application context from a manifest text: identity, windows, asset scope,
/// plugin settings, the window icon and the embedded asset store. On failure nothing is built.
/// `widen_permissions`, when given, changes the compiled-in permissions first.
std::expected<framework::Context, std::string> build_context_from(
    std::string_view manifest_json, framework::Icon icon, framework::AssetStore assets,
    const std::function<void(framework::permissions::PermissionConfig&)>& widen_permissions = {});

/// The context of this program: the compiled-in manifest, icon and asset store, with what the
/// build's test hooks change.
std::expected<framework::Context, std::string> build_app_context(const TestHooks& hooks);

}  // namespace devodiz::lib
