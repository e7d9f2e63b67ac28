#pragma once

#include "framework/config.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::lib {

/// Builds the application context from a manifest text: identity, windows, asset scope,
/// plugin settings, the window icon and the embedded asset store. On failure nothing is built.
std::expected<framework::Context, std::string> build_context_from(std::string_view manifest_json,
                                                                  framework::Icon icon,
                                                                  framework::AssetStore assets);

/// The context of this program: the compiled-in manifest, icon and asset store.
std::expected<framework::Context, std::string> build_app_context();

}  // namespace devodiz::lib
