#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// The code studio's projects and files: GET "/api/code/projects"; POST "/api/code/session"
/// ({path} of a folder, or {name} of a project made in the named-projects folder); POST
/// "/api/code/fs/tree|read|write|delete" with `session_id`, confined to the session's folder.
/// Every answer is {ok, …} or {ok: false, error}; an id the agent does not know is
/// "unknown session".
std::span<const Route> code_routes();

/// The test control "/_test/code/projects": {path} sets the folder named projects are made in.
std::span<const Route> code_controls();

}  // namespace devodiz::agent
