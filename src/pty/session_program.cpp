#include "pty/session_program.hpp"

#include "pty/session_hangup.hpp"
#include "pty/session_io.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <cstdio>
#include <exception>

namespace devodiz::pty {
namespace asio = boost::asio;

namespace {

void log_escape(std::exception_ptr failure, const char* what) {
    if (!failure) {
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "A terminal session's %s failed: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "A terminal session's %s failed.\n", what);
    }
}

asio::awaitable<void> pause(std::chrono::milliseconds span) {
    asio::steady_timer timer(co_await asio::this_coro::executor, span);
    co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
}

}  // namespace

SessionProgram::SessionProgram(asio::any_io_executor executor, pid_t pid)
    : strand_(asio::make_strand(std::move(executor))), pid_(pid) {}

std::shared_ptr<SessionProgram> SessionProgram::watch(asio::any_io_executor executor,
                                                      runtime::Child program) {
    std::shared_ptr<SessionProgram> self(new SessionProgram(std::move(executor), program.pid()));
    auto reap = [](std::shared_ptr<SessionProgram> watched,
                   runtime::Child child) -> asio::awaitable<void> {
        co_await child.wait_async();
        watched->ended_ = true;
    };
    asio::co_spawn(self->strand_, reap(self, std::move(program)),
                   [](std::exception_ptr failure) { log_escape(failure, "reaper"); });
    return self;
}

void SessionProgram::close_session(std::shared_ptr<SessionIo> io) {
    auto hang_up = [](std::shared_ptr<SessionProgram> self,
                      std::shared_ptr<SessionIo> io) -> asio::awaitable<void> {
        if (!self->ended_) {
            co_await pause(k_end_of_input_grace);
        }
        // By session, not by the leader's group: `sleep 1000 &` sits in a group of its own and
        // would outlive the session otherwise, holding the terminal (and so its reader) open.
        hang_up_session(self->pid_);
        co_await pause(k_second_pass_after);
        hang_up_session(self->pid_);
        io->stop();
    };
    asio::co_spawn(strand_, hang_up(shared_from_this(), std::move(io)),
                   [](std::exception_ptr failure) { log_escape(failure, "hang-up"); });
}

}  // namespace devodiz::pty
