#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace devodiz::framework {

/// The test build's fence around its web views: every request of `manager`'s views to a host
/// outside loopback goes to a closed loopback port and fails, so no suite reaches a public host
/// whatever a page loads. Logs one line naming `what`.
void fence_to_loopback(WebKitWebsiteDataManager* manager, std::string_view what);

/// Refuses, with a log line, every navigation of `view` (its frames and new windows too) to an
/// address outside loopback, so a suite sees which page tried.
void refuse_navigation_outside_loopback(WebKitWebView* view, std::string label);

}  // namespace devodiz::framework
