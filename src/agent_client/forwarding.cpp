#include "agent_client/forwarding.hpp"

#include "agent_client/agent_exchange.hpp"
#include "agent_client/proxy_result.hpp"
#include "agent_client/request_check.hpp"
#include "text/utf8_text.hpp"

#include <memory>

namespace devodiz::agent_client {
namespace {

std::expected<AgentRequest, std::string> forwarded_request(std::string method, std::string endpoint,
                                                           std::optional<std::string> body) {
    if (auto ok = check_method(method); !ok) {
        return std::unexpected(ok.error());
    }
    if (auto ok = check_endpoint(endpoint); !ok) {
        return std::unexpected(ok.error());
    }
    AgentRequest request;
    request.method = std::move(method);
    request.target = std::move(endpoint);
    request.headers = {{"Content-Type", "application/json"}};
    request.body = std::move(body);
    return request;
}

}  // namespace

boost::asio::awaitable<std::expected<std::string, std::string>> forward_request(
    const AgentEndpoint& agent, std::string method, std::string endpoint,
    std::optional<std::string> body, StreamCancellations* cancellations,
    std::optional<std::string> request_id, std::shared_ptr<ExchangeInterrupt> interrupt) {
    auto request = forwarded_request(std::move(method), std::move(endpoint), std::move(body));
    if (!request) {
        co_return std::unexpected(request.error());
    }
    if (!interrupt) {
        interrupt = std::make_shared<ExchangeInterrupt>();
    }
    StreamCancellations::Registration registration;
    const bool cancellable = cancellations && request_id;
    if (cancellable) {
        auto begun = cancellations->begin_unless_cancelled(*request_id,
                                                           [interrupt] { interrupt->interrupt(); });
        if (!begun) {
            co_return std::unexpected(k_request_cancelled);
        }
        registration = std::move(*begun);
    }
    std::string answer;
    auto end = co_await exchange_with_agent(
        agent, std::move(*request),
        [&](std::string_view bytes) {
            answer.append(bytes);
            return BodyStep::Continue;
        },
        interrupt);
    if (cancellable && cancellations->consume(*request_id)) {
        co_return std::unexpected(k_request_cancelled);
    }
    if (!end) {
        co_return std::unexpected(end.error());
    }
    if (end->body_error) {
        co_return std::unexpected(*end->body_error);
    }
    co_return proxy_result_text(end->status, answer);
}

boost::asio::awaitable<std::expected<void, std::string>> forward_stream(
    const AgentEndpoint& agent, StreamCancellations& cancellations, std::string method,
    std::string endpoint, std::optional<std::string> body, std::optional<std::string> stream_id,
    PieceSink on_piece, std::shared_ptr<ExchangeInterrupt> interrupt) {
    auto request = forwarded_request(std::move(method), std::move(endpoint), std::move(body));
    if (!request) {
        co_return std::unexpected(request.error());
    }
    if (!interrupt) {
        interrupt = std::make_shared<ExchangeInterrupt>();
    }
    StreamCancellations::Registration registration;
    if (stream_id) {
        registration = cancellations.begin(*stream_id, [interrupt] { interrupt->interrupt(); });
    }
    // Each body item first asks whether the stream was cancelled meanwhile.
    auto cancelled = [&] { return stream_id && cancellations.consume(*stream_id); };

    text::Utf8PieceDecoder decoder;
    bool stopped = false;
    bool refused = false;
    auto end = co_await exchange_with_agent(
        agent, std::move(*request),
        [&](std::string_view bytes) {
            if (cancelled()) {
                stopped = true;
                return BodyStep::Stop;
            }
            if (std::string text = decoder.take(bytes);
                !text.empty() && !on_piece(std::move(text))) {
                refused = true;
                return BodyStep::Stop;
            }
            return BodyStep::Continue;
        },
        interrupt);
    if (!end) {
        // A cancellation that closed the connection before the answer arrived ends the stream
        // the same way as one seen in the body.
        if (cancelled()) {
            co_return std::expected<void, std::string>{};
        }
        co_return std::unexpected(end.error());
    }
    if (refused) {
        co_return std::unexpected(k_stream_page_behind);
    }
    if (stopped || (end->body_error && cancelled())) {
        co_return std::expected<void, std::string>{};
    }
    if (std::string tail = decoder.finish(); !tail.empty() && !on_piece(std::move(tail))) {
        co_return std::unexpected(k_stream_page_behind);
    }
    co_return std::expected<void, std::string>{};
}

}  // namespace devodiz::agent_client
