#pragma once

#include "route_table.hpp"

#include <span>

namespace devodiz::agent {

/// A stand-in for the agent's simulation solver: POST "/api/sim/stream/start" with {stream}
/// answers {ok, stream_id} and then publishes "sim_frame" events at the stream's `fps`
/// (default 30), each placing the ids of `params.ids` evenly on a circle of radius 2 that turns
/// once every 2π seconds, for at most 60 s; POST "/api/sim/stream/stop" with {stream_id} ends
/// that stream.
std::span<const Route> sim_stream_routes();

}  // namespace devodiz::agent
