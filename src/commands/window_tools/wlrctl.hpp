#pragma once

#include "runtime/run_tool.hpp"

#include <boost/asio/awaitable.hpp>

#include <string>
#include <vector>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::window_tools {

/// Runs "wlrctl", "toplevel" and `arguments` through the tool runner with the 5 s time-out.
/// Always a report: a missing tool, a failed start or a time-out is a report whose `success` is
/// false, with the reason in `err`.
boost::asio::awaitable<runtime::ToolReport> run_wlrctl_toplevel(runtime::Runtime& runtime,
                                                                std::vector<std::string> arguments);

/// The match argument of a query: `prefix` ("title:" or "app_id:") directly followed by the
/// query, nothing trimmed, quoted or escaped.
std::string match_argument(std::string_view prefix, const std::string& query);

}  // namespace devodiz::commands::window_tools
