#include "runtime/process_handle.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace devodiz::runtime {

bool ProcessHandle::send(int signal_number) const {
    if (pid_ <= 0) {
        return false;
    }
#ifdef SYS_pidfd_send_signal
    if (pidfd_) {
        return ::syscall(SYS_pidfd_send_signal, pidfd_.get(), signal_number, nullptr, 0) == 0;
    }
#endif
    return ::kill(pid_, signal_number) == 0;
}

}  // namespace devodiz::runtime
