#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace devodiz::agent {

/// How a stand-in run moves on its own: each step takes `step`; after `steps` steps it asks for
/// approval, and once approved it needs one more step to complete.
struct TaskPace {
    std::chrono::milliseconds step{1000};
    int steps = 1;
};

/// One task of a specialized agent: a scripted run whose state follows from the time since its
/// phase began, so that every reader sees the same run without a timer of its own.
struct TaskThread {
    enum class Phase { Working, Resuming, Completed, Cancelled };

    std::string id;
    std::string agent_id;
    std::string title;
    Phase phase = Phase::Working;
    std::chrono::steady_clock::time_point since;  // when the phase began
    double since_unix = 0;                        // the same moment, in Unix seconds
    int base_iteration = 0;                       // steps done before this phase
    nlohmann::json messages = nlohmann::json::array();
    std::shared_ptr<bool> stop;  // set once the phase's announced changes are void
};

/// The tasks the stand-in runs, oldest first, with the pace of new runs.
struct TaskThreads {
    /// The oldest task is forgotten past this: a suite makes a handful, the benchmark one.
    static constexpr std::size_t k_max_threads = 500;
    /// A thread with more messages than this is a test that lost count.
    static constexpr std::size_t k_max_messages = 5'000;

    TaskPace pace;
    std::uint64_t next_task = 1;
    std::deque<TaskThread> threads;
};

}  // namespace devodiz::agent
