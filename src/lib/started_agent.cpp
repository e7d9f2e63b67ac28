#include "lib/started_agent.hpp"

#include <signal.h>

#include <utility>

namespace devodiz::lib {

void StartedAgent::keep(runtime::ProcessHandle process) {
    std::lock_guard lock(mutex_);
    process_ = std::move(process);
}

void StartedAgent::end() {
    runtime::ProcessHandle process;
    {
        std::lock_guard lock(mutex_);
        process = std::exchange(process_, runtime::ProcessHandle());
    }
    if (process) {
        (void)process.send(SIGKILL);
    }
}

}  // namespace devodiz::lib
