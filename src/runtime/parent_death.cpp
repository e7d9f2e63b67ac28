#include "runtime/parent_death.hpp"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace devodiz::runtime {

void arm_parent_death_signal(int signal_number, pid_t parent) {
    if (::prctl(PR_SET_PDEATHSIG, signal_number) != 0 || ::getppid() != parent) {
        // The shell is already gone (or the request was refused): nobody would ever end this
        // child, so it does not start at all. The default disposition is in place by now.
        ::kill(::getpid(), signal_number);
        ::_exit(128 + signal_number);
    }
}

}  // namespace devodiz::runtime
