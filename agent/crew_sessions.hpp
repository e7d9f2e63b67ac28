#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace devodiz::agent {

/// One event of a crew script: the whole agent event, sent after `delay` (from the one before).
struct CrewScriptEvent {
    nlohmann::json event;
    std::chrono::milliseconds delay{0};
};

/// What the next crew run plays: its events, and how long the run's own answer waits (so a test
/// can have events arrive before it).
struct CrewScript {
    std::vector<CrewScriptEvent> events;
    std::chrono::milliseconds answer_delay{0};
};

/// The crew sessions the stand-in has started: scripts waiting for a run, and a stop flag for
/// each session whose script may still be playing.
struct CrewSessions {
    /// A test that queues more than this has lost count.
    static constexpr std::size_t k_max_scripts = 64;
    /// Sessions remembered for Stop; the oldest is forgotten first (its script plays on).
    static constexpr std::size_t k_max_sessions = 256;

    std::uint64_t next_session = 1;
    std::deque<CrewScript> scripts;
    std::map<std::string, std::shared_ptr<bool>> stop_flags;  // session id -> true once stopped
    std::deque<std::string> session_order;                    // oldest first, for the bound
};

}  // namespace devodiz::agent
