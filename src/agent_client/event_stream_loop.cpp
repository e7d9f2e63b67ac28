#include "agent_client/event_stream_loop.hpp"

#include "agent_client/agent_exchange.hpp"
#include "agent_client/event_lines.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <cstdio>
#include <exception>

namespace devodiz::agent_client {

boost::asio::awaitable<void> read_event_stream_once(const AgentEndpoint& agent,
                                                    const EventLineSink& on_line) {
    AgentRequest request;
    request.method = "GET";
    request.target = "/api/events";
    EventLineSplitter splitter;  // one per connection: a partial line dies with it
    // The status, a refused connection and a broken body all end the same way: nothing to
    // report, the caller reconnects.
    co_await exchange_with_agent(agent, std::move(request), [&](std::string_view bytes) {
        splitter.feed(bytes, on_line);
        return BodyStep::Continue;
    });
}

boost::asio::awaitable<void> run_event_stream(AgentEndpoint agent, EventLineSink on_line,
                                              std::chrono::milliseconds reconnect_delay) {
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    for (;;) {
        try {
            co_await read_event_stream_once(agent, on_line);
        } catch (const std::exception& e) {
            // Only a fault of our own lands here; the stream must outlive it.
            std::fprintf(stderr, "The agent event stream failed: %s; reconnecting.\n", e.what());
        }
        timer.expires_after(reconnect_delay);
        co_await timer.async_wait(boost::asio::use_awaitable);
    }
}

}  // namespace devodiz::agent_client
