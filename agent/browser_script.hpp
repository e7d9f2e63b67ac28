#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace devodiz::agent {

/// What the stand-in answers a browsing task: its start replies and step replies, played in
/// order with the last one repeated.
struct BrowserScript {
    /// A benchmark plays a few hundred steps; more is a test that lost count.
    static constexpr std::size_t k_max_replies = 2'000;

    bool set = false;
    std::vector<nlohmann::json> starts;
    std::vector<nlohmann::json> steps;
    std::size_t next_start = 0;
    std::size_t next_step = 0;
    std::size_t next_session = 1;
};

}  // namespace devodiz::agent
