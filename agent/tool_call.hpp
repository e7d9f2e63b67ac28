#pragma once

#include "http_types.hpp"

#include <optional>
#include <string>

namespace devodiz::agent {

/// The tool a `POST /execute_tool` request calls (its body's "tool_name"); none for any other
/// request or a body without one.
std::optional<std::string> called_tool(const Request& request);

}  // namespace devodiz::agent
