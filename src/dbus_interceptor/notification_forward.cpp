#include "dbus_interceptor/notification_forward.hpp"

#include "agent_client/agent_exchange.hpp"
#include "dbus_interceptor/forward_limits.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <cstdio>
#include <memory>

namespace devodiz::dbus_interceptor {
namespace asio = boost::asio;

namespace {

asio::awaitable<void> interrupt_after(std::shared_ptr<asio::steady_timer> timer,
                                      std::shared_ptr<agent_client::ExchangeInterrupt> interrupt) {
    auto [ec] = co_await timer->async_wait(asio::as_tuple(asio::use_awaitable));
    if (!ec) {
        interrupt->interrupt();
    }
}

}  // namespace

asio::awaitable<void> forward_notification(agent_client::AgentEndpoint agent,
                                           std::string record_text) {
    agent_client::AgentRequest request{
        .method = "POST",
        .target = "/api/notifications/notify",
        .headers = {{"Content-Type", "application/json"}},
        .body = std::move(record_text),
    };
    auto executor = co_await asio::this_coro::executor;
    auto interrupt = std::make_shared<agent_client::ExchangeInterrupt>();
    auto timer = std::make_shared<asio::steady_timer>(executor, k_forward_answer_limit);
    asio::co_spawn(executor, interrupt_after(timer, interrupt), asio::detached);

    auto stop_at_once = [](std::string_view) { return agent_client::BodyStep::Stop; };
    auto sent = co_await agent_client::exchange_with_agent(agent, std::move(request), stop_at_once,
                                                           interrupt);
    timer->cancel();
    if (!sent) {
        std::fprintf(stderr, "Failed to forward DBus notification over UDS: %s\n",
                     sent.error().c_str());
    }
}

}  // namespace devodiz::dbus_interceptor
