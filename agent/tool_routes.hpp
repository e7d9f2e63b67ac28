#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// "POST /execute_tool": each tool answers from the stand-in's tool table; a tool not in it is
/// refused in the shape every tool answers with ({success: false, message}).
std::span<const Route> tool_routes();

}  // namespace devodiz::agent
