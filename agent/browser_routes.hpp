#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The browsing task family: POST "/api/browser/start", "/api/browser/step" and
/// "/api/browser/end". Start and step play the script the test set, in order, the last reply
/// repeated; without a script they answer `ok` false with "no browsing script".
std::span<const Route> browser_routes();

/// The test control "/_test/browser/script": {start: a reply or a list of replies, steps: a list
/// of replies}; it replaces the script and starts it from its first reply.
std::span<const Route> browser_controls();

}  // namespace devodiz::agent
