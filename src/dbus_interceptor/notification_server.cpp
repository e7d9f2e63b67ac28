#include "dbus_interceptor/notification_server.hpp"

#include "agent_client/shell_agent_endpoint.hpp"
#include "dbus_interceptor/forward_queue.hpp"
#include "dbus_interceptor/notification_bus.hpp"
#include "dbus_interceptor/notification_forward.hpp"
#include "dbus_interceptor/retry_delay.hpp"
#include "runtime/runtime.hpp"
#include "text/log_quote.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <cstdio>

namespace devodiz::dbus_interceptor {
namespace asio = boost::asio;

namespace {

asio::awaitable<void> sleep_for(std::chrono::steady_clock::duration span) {
    asio::steady_timer timer(co_await asio::this_coro::executor, span);
    co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
}

/// Retries until the name is served, then holds the connection for the life of the process.
asio::awaitable<void> start_dbus_interceptor(framework::AppHandle app) {
    runtime::Runtime& runtime = app.runtime();
    auto deliver = [](std::string record_text) {
        return forward_notification(agent_client::shell_agent_endpoint(), std::move(record_text));
    };
    auto queue = ForwardQueue::create(runtime.executor(), deliver);
    auto forward = [queue](std::string record_text) { queue->submit(std::move(record_text)); };
    auto server = std::make_shared<NotificationServer>(forward);
    auto delay = k_first_retry_delay;
    for (;;) {
        auto connect = [server] { return NotificationBus::serve(server); };
        auto bus = co_await runtime.spawn_blocking(connect);
        if (bus) {
            std::printf(
                "DBus Interceptor started successfully. Listening for "
                "org.freedesktop.Notifications.\n");
            std::fflush(stdout);
            // Never woken: the bus lives as long as this task, which is as long as the runtime.
            for (;;) {
                co_await sleep_for(std::chrono::hours(24));
            }
        }
        std::fprintf(stderr,
                     "Failed to start DBus Interceptor (another notification daemon running?). "
                     "Retrying in %llds. Error: %s\n",
                     static_cast<long long>(delay.count()), bus.error().c_str());
        co_await sleep_for(delay);
        delay = next_retry_delay(delay);
    }
}

}  // namespace

std::uint32_t NotificationServer::notify(const Notification& notification,
                                         std::uint32_t replaces_id) {
    // Any program on the session bus writes these texts: escaped, they can neither forge a log
    // line of their own nor drive the terminal that shows the log.
    std::printf("Intercepted DBus notification from %s: %s - %s\n",
                text::log_escape(notification.app_name).c_str(),
                text::log_escape(notification.summary).c_str(),
                text::log_escape(notification.body).c_str());
    std::fflush(stdout);
    forward_(notification_record_text(notification));
    return ids_.id_for(replaces_id);
}

void start_notification_server(framework::AppHandle app) {
    runtime::Runtime& runtime = app.runtime();
    runtime.spawn(start_dbus_interceptor(std::move(app)), "the notification server");
}

}  // namespace devodiz::dbus_interceptor
