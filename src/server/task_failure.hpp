#pragma once

#include <cstdio>
#include <exception>

namespace devodiz::server {

/// A completion handler for a spawned task: logs what escaped it, naming the task. Errors the
/// task expects are values inside it; only a fault (out of memory, a bug) ends up here.
inline auto log_task_failure(const char* task) {
    return [task](std::exception_ptr failure) {
        if (!failure) {
            return;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "The %s failed: %s\n", task, e.what());
        } catch (...) {
            std::fprintf(stderr, "The %s failed.\n", task);
        }
    };
}

}  // namespace devodiz::server
