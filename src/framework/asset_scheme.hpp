#pragma once

#include <webkit2/webkit2.h>

namespace devodiz::framework {

class AppCore;

inline constexpr const char* k_asset_scheme = "asset";

/// Registers the local-file scheme "asset" on the application pages' web context only: other
/// sites' pages never reach the user's files through it. Files are read on the blocking pool.
void register_asset_scheme(WebKitWebContext* context, AppCore& core);  // core: outlives context

}  // namespace devodiz::framework
