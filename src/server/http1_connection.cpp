#include "server/http1_connection.hpp"

#include "server/handle_request.hpp"
#include "server/http_date.hpp"
#include "server/http_limits.hpp"
#include "server/socket_io.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstring>

namespace devodiz::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;

constexpr auto k_await = asio::as_tuple(asio::use_awaitable);

constexpr std::size_t k_read_chunk = 16 * 1024;  // bytes read from the socket at a time

using HeadParser = http::request_parser<http::empty_body>;
using BodyParser = http::request_parser<http::string_body>;

enum class BodyState { unread, read, failed };

// Feeds `parser` from `buffer`, reading from the socket only when the buffer runs dry, until
// `done(parser)`. Pipelined requests that are already in the buffer cost no read at all.
template <class Parser, class Done>
asio::awaitable<error_code> parse(UnixSocket& socket, beast::flat_buffer& buffer, Parser& parser,
                                  Done done) {
    for (;;) {
        if (buffer.size() != 0) {
            error_code error;
            const std::size_t used = parser.put(buffer.data(), error);
            buffer.consume(used);
            if (error && error != http::error::need_more) {
                co_return error;
            }
            if (done(parser)) {
                co_return error_code();
            }
            if (!error && used != 0 && buffer.size() != 0) {
                continue;  // one element parsed; the rest of the buffer follows
            }
        }
        auto [error, size] = co_await socket.async_read_some(buffer.prepare(k_read_chunk), k_await);
        buffer.commit(size);
        if (error == asio::error::eof) {
            if (!parser.got_some()) {
                co_return http::error::end_of_stream;
            }
            error_code end;
            parser.put_eof(end);
            co_return end ? end : done(parser) ? error_code() : http::error::partial_message;
        }
        if (error) {
            co_return error;
        }
    }
}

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
    BodyParser parser(std::move(head));
    parser.body_limit(k_max_body_bytes);
    parser.eager(true);
    if (co_await parse(socket, buffer, parser, [](const BodyParser& p) { return p.is_done(); })) {
        co_return std::nullopt;
    }
    co_return std::move(parser.get().body());
}

// What reading the body of the current request needs, and how it went.
struct BodyRead {
    UnixSocket& socket;
    beast::flat_buffer& buffer;
    HeadParser& head;
    bool continue_expected;
    BodyState& state;
};

// What `handle_request` calls once it has accepted the method.
asio::awaitable<std::optional<std::string>> read_request_body(BodyRead& read) {
    read.state = BodyState::failed;
    if (read.continue_expected && !read.head.is_done() && !content_length_over_limit(read.head)) {
        static constexpr std::string_view k_continue = "HTTP/1.1 100 Continue\r\n\r\n";
        if (co_await send_all(read.socket, asio::buffer(k_continue))) {
            co_return std::nullopt;
        }
    }
    std::optional<std::string> body = co_await read_whole_body(read.socket, read.buffer, read.head);
    if (body) {
        read.state = BodyState::read;
    }
    co_return body;
}

// The answer as the bytes to send: status line, `Date`, `Content-Type` when there is one,
// `Connection` when it differs from the version's default, `Content-Length`, body.
std::string serialize_response(const ApiResponse& answer, unsigned version, bool keep_alive,
                               bool head_request, std::string_view date) {
    std::string bytes;
    bytes.reserve(160 + answer.body.size());
    bytes += version >= 11 ? "HTTP/1.1 " : "HTTP/1.0 ";
    bytes += std::to_string(answer.status);
    bytes += ' ';
    bytes += http::obsolete_reason(static_cast<http::status>(answer.status));
    bytes += "\r\nDate: ";
    bytes += date;
    bytes += "\r\n";
    if (answer.json) {
        bytes += "Content-Type: application/json\r\n";
    }
    if (version >= 11 && !keep_alive) {
        bytes += "Connection: close\r\n";
    } else if (version < 11 && keep_alive) {
        bytes += "Connection: keep-alive\r\n";
    }
    // A HEAD answer announces the length of the body it leaves out.
    bytes += "Content-Length: ";
    bytes += std::to_string(answer.body.size());
    bytes += "\r\n\r\n";
    if (!head_request) {
        bytes += answer.body;
    }
    return bytes;
}

}  // namespace

asio::awaitable<void> serve_http1(UnixSocket socket, std::string received,
                                  std::shared_ptr<const ApiService> service) {
    error_code ignored;
    socket.non_blocking(true, ignored);
    beast::flat_buffer buffer;
    if (!received.empty()) {  // an empty buffer's storage may be null, which memcpy may not take
        std::memcpy(buffer.prepare(received.size()).data(), received.data(), received.size());
        buffer.commit(received.size());
    }
    HttpDateClock clock;

    for (;;) {
        HeadParser head;
        head.header_limit(k_max_header_bytes);
        head.body_limit(boost::none);  // the body is judged only once the method is accepted
        if (co_await parse(socket, buffer, head,
                           [](const HeadParser& p) { return p.is_header_done(); })) {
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
        BodyRead body_read{socket, buffer, head, continue_expected, body_state};
        ApiRequest request{
            .method = method,
            .target = target,
            .read_body = [read = &body_read] { return read_request_body(*read); },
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

        const std::string bytes =
            serialize_response(answer, version, keep_alive, method == "HEAD", clock.now());
        if (co_await send_all(socket, asio::buffer(bytes))) {
            co_return;
        }
        if (drain && !co_await read_whole_body(socket, buffer, head)) {
            keep_alive = false;
        }
        if (!keep_alive) {
            socket.shutdown(UnixSocket::shutdown_send, ignored);
            co_return;
        }
    }
}

}  // namespace devodiz::server
