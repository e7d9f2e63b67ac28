#pragma once

#include "task_threads.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

namespace devodiz::agent {

/// What the stand-in keeps about the agent's own workers: the records of /api/agents (plugins
/// and MCP servers, set by a test) and the specialized agents, in memory, in creation order.
struct AgentsStore {
    /// A fixture or a store this big is a test that lost count (the benchmark draws 200).
    static constexpr std::size_t k_max_records = 2'000;

    nlohmann::json records = nlohmann::json::array();      // GET /api/agents `agents`
    nlohmann::json specialized = nlohmann::json::array();  // GET /api/specialized-agents `agents`
    std::uint64_t next_agent = 1;
    TaskThreads tasks;
    nlohmann::json skills = nlohmann::json::array();  // {name, content}, in creation order
};

}  // namespace devodiz::agent
