#include "server/http1_connection.hpp"

#include "server/handle_request.hpp"
#include "server/http_date.hpp"
#include "server/http_limits.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <cstring>

namespace devodiz::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr auto k_await = asio::as_tuple(asio::use_awaitable);

using HeadParser = http::request_parser<http::empty_body>;

enum class BodyState { unread, read, failed };

bool content_length_over_limit(const HeadParser& head) {
    return head.content_length() && *head.content_length() > k_max_body_bytes;
}

bool expects_continue(const http::request_header<>& header) {
    return header.version() >= 11 && beast::iequals(header[http::field::expect], "100-continue");
}

// The body that follows the header in `head`, read whole within the body limit.
asio::awaitable<std::optional<std::string>> read_whole_body(UnixSocket& socket,
                                                            beast::flat_buffer& buffer,
                                                            HeadParser& head) {
    if (head.is_done()) {
        co_return std::string();
    }
    // Checked here, before the body parser reserves room for the announced length.
    if (content_length_over_limit(head)) {
        co_return std::nullopt;
    }
    http::request_parser<http::string_body> parser(std::move(head));
    parser.body_limit(k_max_body_bytes);
    auto [error, bytes] = co_await http::async_read(socket, buffer, parser, k_await);
    if (error) {
        co_return std::nullopt;
    }
    co_return std::move(parser.get().body());
}

// What `handle_request` calls once it has accepted the method.
asio::awaitable<std::optional<std::string>> read_request_body(UnixSocket& socket,
                                                              beast::flat_buffer& buffer,
                                                              HeadParser& head,
                                                              bool continue_expected,
                                                              BodyState& state) {
    state = BodyState::failed;
    if (continue_expected && !head.is_done() && !content_length_over_limit(head)) {
        static constexpr std::string_view k_continue = "HTTP/1.1 100 Continue\r\n\r\n";
        auto [error, bytes] = co_await asio::async_write(socket, asio::buffer(k_continue), k_await);
        if (error) {
            co_return std::nullopt;
        }
    }
    std::optional<std::string> body = co_await read_whole_body(socket, buffer, head);
    if (body) {
        state = BodyState::read;
    }
    co_return body;
}

http::response<http::string_body> make_response(ApiResponse answer, unsigned version,
                                                bool keep_alive, bool head_request,
                                                std::string_view date) {
    http::response<http::string_body> response{static_cast<http::status>(answer.status), version};
    response.set(http::field::date, date);
    if (answer.json) {
        response.set(http::field::content_type, "application/json");
    }
    response.keep_alive(keep_alive);
    if (head_request) {
        // A HEAD answer announces the length of the body it leaves out.
        response.content_length(answer.body.size());
    } else {
        response.body() = std::move(answer.body);
        response.prepare_payload();
    }
    return response;
}

}  // namespace

asio::awaitable<void> serve_http1(UnixSocket socket, std::string received,
                                  std::shared_ptr<const ApiService> service) {
    beast::flat_buffer buffer;
    std::memcpy(buffer.prepare(received.size()).data(), received.data(), received.size());
    buffer.commit(received.size());
    HttpDateClock clock;

    for (;;) {
        HeadParser head;
        head.header_limit(k_max_header_bytes);
        head.body_limit(boost::none);  // the body is judged only once the method is accepted
        if (auto [error, bytes] = co_await http::async_read_header(socket, buffer, head, k_await);
            error) {
            co_return;  // closed, broken off or not HTTP: the connection ends
        }

        const auto& header = head.get();
        const std::string method(header.method_string());
        const std::string target(header.target());
        const unsigned version = header.version();
        const bool continue_expected = expects_continue(header);
        const bool body_pending = !head.is_done();
        bool keep_alive = header.keep_alive();

        BodyState body_state = BodyState::unread;
        ApiRequest request{
            .method = method,
            .target = target,
            .read_body =
                [&] {
                    return read_request_body(socket, buffer, head, continue_expected, body_state);
                },
        };
        ApiResponse answer = co_await handle_request(*service, std::move(request));

        bool drain = false;
        if (body_state == BodyState::failed) {
            keep_alive = false;  // where the body ends is unknown
        } else if (body_state == BodyState::unread && body_pending) {
            // A refused request's body is still on the wire and must never be parsed as the next
            // request: skip it when that is cheap and certain, else close. A client waiting for
            // "100 Continue" may never send it, so that case closes too.
            drain = keep_alive && !continue_expected && !content_length_over_limit(head);
            keep_alive = drain;
        }

        auto response =
            make_response(std::move(answer), version, keep_alive, method == "HEAD", clock.now());
        if (auto [error, bytes] = co_await http::async_write(socket, response, k_await); error) {
            co_return;
        }
        if (drain && !co_await read_whole_body(socket, buffer, head)) {
            keep_alive = false;
        }
        if (!keep_alive) {
            boost::system::error_code ignored;
            socket.shutdown(UnixSocket::shutdown_send, ignored);
            co_return;
        }
    }
}

}  // namespace devodiz::server
