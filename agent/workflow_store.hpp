#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devodiz::agent {

/// One run the stand-in plays: the graph it runs, the nodes still to visit, the gate it waits
/// on, and the flag that drops what is still queued to be sent once the run ends.
struct WorkflowRun {
    nlohmann::json graph;
    std::deque<std::string> queue;  // node ids to visit, in order
    std::set<std::string> visited;
    std::string waiting_on;  // the `human` node whose answer the run waits for; empty if none
    bool failed = false;     // a node failed but its "error" port carried the run on
    bool ended = false;
    std::string name;                               // the graph's name, for the run history
    std::chrono::steady_clock::time_point started;  // when the run was asked for
    std::optional<std::chrono::steady_clock::time_point> finishes_at;  // its last event's time
    bool succeeded = false;
    int completed_steps = 0;
    std::shared_ptr<bool> stop = std::make_shared<bool>(false);
};

/// The workflow graphs saved since the agent started, the runs it plays, and how tests shape
/// them (the pause before each node, the nodes that fail).
struct WorkflowStore {
    /// A test saving more graphs than this has lost count.
    static constexpr std::size_t k_max_graphs = 1000;
    /// The benchmark draws 300 nodes; a graph far larger is a mistake, not a workflow.
    static constexpr std::size_t k_max_nodes = 5000;
    static constexpr std::size_t k_max_edges = 20000;
    /// Runs remembered for interrupt and intervene; the oldest is forgotten first.
    static constexpr std::size_t k_max_runs = 256;
    /// Runs, past runs and recurring automations a test may list: enough for the benchmark.
    static constexpr std::size_t k_max_listed = 1000;
    /// No pause longer than a suite's own deadlines.
    static constexpr int k_max_pace_ms = 10'000;

    std::uint64_t next_graph = 1;
    std::uint64_t next_run = 1;
    std::map<std::string, nlohmann::json> graphs;
    std::map<std::string, WorkflowRun> runs;
    std::deque<std::string> run_order;   // oldest first, for the bound
    std::chrono::milliseconds pace{60};  // before each status event
    std::set<std::string> failing;       // node ids whose step fails
    // What tests set for the library's and the overview's lists: runs in progress, past runs
    // listed after the played ones, other recurring automations, and the host's use.
    nlohmann::json active = nlohmann::json::array();
    nlohmann::json history = nlohmann::json::array();
    nlohmann::json recurring = nlohmann::json::array();
    nlohmann::json metrics = {{"cpu_percent", 0.0}, {"memory_percent", 0.0}};
};

}  // namespace devodiz::agent
