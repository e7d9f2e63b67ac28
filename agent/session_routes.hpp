#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// What the power menu sends before a tool that ends the session: "POST
/// /api/shutdown_prepare", accepted with {"success":true}. The session tools themselves are
/// answered by "/execute_tool".
std::span<const Route> session_routes();

}  // namespace devodiz::agent
