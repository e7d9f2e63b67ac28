#include "runtime/child_setup.hpp"

#include "runtime/parent_death.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace devodiz::runtime {
namespace {

constexpr unsigned k_close_range_cloexec = 4U;  // CLOSE_RANGE_CLOEXEC, absent from older headers
constexpr int k_descriptor_scan_limit = 65536;  // the fallback's reach on kernels before 5.11

}  // namespace

void reset_signals_and_arm(int death_signal, pid_t parent) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        ::sigaction(sig, &defaults, nullptr);
    }
    sigset_t empty;
    ::sigemptyset(&empty);
    ::sigprocmask(SIG_SETMASK, &empty, nullptr);
    arm_parent_death_signal(death_signal, parent);
}

void close_descriptors_at_exec(int keep) {
    if (::syscall(SYS_close_range, 3U, ~0U, k_close_range_cloexec) == 0) {
        return;
    }
    for (int fd = 3; fd < k_descriptor_scan_limit; ++fd) {
        if (fd != keep) {
            ::close(fd);
        }
    }
}

int exec_error_of(int error_pipe) {
    int child_error = 0;
    ssize_t got = 0;
    do {
        got = ::read(error_pipe, &child_error, sizeof child_error);
    } while (got < 0 && errno == EINTR);
    return got > 0 ? child_error : 0;
}

}  // namespace devodiz::runtime
