#pragma once

#include <webkit2/webkit2.h>

namespace devodiz::framework {

class AppCore;

/// Registers the application's own scheme on the web context: pages, scripts, styles and fonts
/// from the embedded asset store. Entries are decompressed on the blocking pool.
void register_app_scheme(WebKitWebContext* context, AppCore& core);  // core: outlives context

}  // namespace devodiz::framework
