#include "commands/linux_native/dbus/awaited_call.hpp"

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <sdbus-c++/Error.h>
#include <sdbus-c++/IConnection.h>
#include <sdbus-c++/IProxy.h>
#include <sdbus-c++/Message.h>

#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <system_error>

namespace devodiz::commands::linux_native::dbus {
namespace {

namespace asio = boost::asio;
using Values = std::expected<std::vector<BusValue>, BusError>;

/// The error the library gives a call that passed its time limit.
constexpr const char* k_timed_out = "org.freedesktop.DBus.Error.Timeout";
/// The library keeps a clock of its own on every call; it is set this much past ours, so that
/// the answer at the deadline is always ours (the time-out error), never its "no reply".
constexpr std::uint64_t k_library_grace_us = 1'000'000;

/// Filled by the reply handler, which runs inside the connection's processing.
struct Outcome {
    std::optional<Values> values;
};

/// Hands every message that has arrived to its handler (replies, signals); never waits.
std::optional<BusError> process_arrived(sdbus::IConnection& connection) {
    try {
        while (connection.processPendingRequest()) {
        }
        return std::nullopt;
    } catch (const sdbus::Error& e) {
        return BusError::from(e);
    } catch (const std::exception& e) {
        return BusError::local(e);
    }
}

}  // namespace

/// The socket's readiness, shared with the deadline timers' handlers, which run once more after
/// each wait (cancelled) and so may outlive the call and the connection.
struct Readiness {
    Readiness(const asio::any_io_executor& executor, int own_fd) : socket(executor, own_fd) {}
    asio::posix::stream_descriptor socket;  // a duplicate: closing it leaves the library's fd
};

asio::awaitable<Values> awaited_call(sdbus::IProxy& proxy, const sdbus::MethodCall& message,
                                     SystemBus::Clock::time_point deadline, CallWatch& watch) {
    auto outcome = std::make_shared<Outcome>();
    auto on_reply = [outcome](sdbus::MethodReply& reply, const sdbus::Error* error) {
        // Runs from the library's message dispatch, a C callback: nothing may escape.
        try {
            if (error) {
                outcome->values = std::unexpected(BusError::from(*error));
            } else {
                outcome->values = read_bus_values(reply);
            }
        } catch (const sdbus::Error& e) {
            outcome->values = std::unexpected(BusError::from(e));
        } catch (const std::exception& e) {
            outcome->values = std::unexpected(BusError::local(e));
        }
    };
    sdbus::IConnection& connection = proxy.getConnection();
    const asio::any_io_executor executor = co_await asio::this_coro::executor;
    sdbus::PendingAsyncCall pending;
    try {
        pending = proxy.callMethod(message, std::move(on_reply),
                                   time_left(deadline) + k_library_grace_us);
    } catch (const sdbus::Error& e) {
        co_return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(BusError::local(e));
    }
    if (!watch.ready || watch.ready->socket.get_executor() != executor) {
        const int own_fd = ::fcntl(connection.getEventLoopPollData().fd, F_DUPFD_CLOEXEC, 0);
        if (own_fd < 0) {
            pending.cancel();
            co_return std::unexpected(BusError{
                "", "Cannot watch the bus connection: " + std::generic_category().message(errno)});
        }
        watch.ready = std::make_shared<Readiness>(executor, own_fd);
    }
    // Edges the watch saw while no call waited are lost, which is safe: every wait below follows
    // a pass that takes in all that has arrived, and only this loop's thread takes events.
    const std::shared_ptr<Readiness> ready = watch.ready;
    // Each call has a timer of its own: calls awaited side by side on one connection keep their
    // deadlines. A timer that ends another call's wait only makes it look again.
    asio::steady_timer timer(executor);
    auto on_deadline = [ready](const boost::system::error_code& error) {
        if (!error) {
            ready->socket.cancel();  // ends the wait below, which then sees the deadline passed
        }
    };
    for (;;) {
        if (auto broken = process_arrived(connection)) {
            pending.cancel();
            co_return std::unexpected(std::move(*broken));
        }
        if (outcome->values) {
            co_return std::move(*outcome->values);
        }
        if (SystemBus::Clock::now() >= deadline) {
            pending.cancel();
            co_return std::unexpected(
                BusError{k_timed_out, std::generic_category().message(ETIMEDOUT)});
        }
        // The library asks to write when its queue holds what the socket did not take at once.
        const bool must_write = (connection.getEventLoopPollData().events & POLLOUT) != 0;
        timer.expires_at(deadline);
        timer.async_wait(on_deadline);
        boost::system::error_code waited;
        co_await ready->socket.async_wait(must_write ? asio::posix::descriptor_base::wait_write
                                                     : asio::posix::descriptor_base::wait_read,
                                          asio::redirect_error(asio::use_awaitable, waited));
        timer.cancel();
    }
}

}  // namespace devodiz::commands::linux_native::dbus
