#include "server/http1_connection.hpp"

#include "server/await_result.hpp"
#include "server/connection_table.hpp"
#include "server/handle_request.hpp"
#include "server/http_date.hpp"
#include "server/http_limits.hpp"
#include "server/request_framing.hpp"
#include "server/request_stall.hpp"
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

#include <charconv>
#include <cstring>
#include <type_traits>

namespace devodiz::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;

constexpr std::size_t k_http1_read_bytes = 16 * 1024;  // bytes read from the socket at a time
// An answer's head is a few dozen bytes; storage grown past this is given back after the answer.
constexpr std::size_t k_kept_head_capacity = 1024;

using HeadParser = http::request_parser<http::empty_body>;
using BodyParser = http::request_parser<http::string_body>;

enum class BodyState { unread, read, failed };

// What one connection's requests are read with.
struct Reader {
    UnixSocket& socket;
    beast::flat_buffer buffer;
    RequestStall stall;
    ConnectionSlot& slot;
};

std::string_view unconsumed(const beast::flat_buffer& buffer) {
    return {static_cast<const char*>(buffer.data().data()), buffer.size()};
}

// Feeds `parser` from the reader's buffer, reading from the socket only when the buffer runs
// dry, until `done(parser)`. Pipelined requests that are already in the buffer cost no read at
// all. `chunked` watches a chunked body's lines, which the parser itself does not bound.
template <class Parser, class Done>
asio::awaitable<error_code> parse(Reader& reader, Parser& parser, Done done,
                                  const ChunkedBodyCheck* chunked = nullptr) {
    beast::flat_buffer& buffer = reader.buffer;
    for (;;) {
        bool outside_data = false;
        if constexpr (std::is_same_v<Parser, BodyParser>) {
            outside_data = chunked != nullptr && !chunked->in_data(parser.get().body().size());
        }
        if (buffer.size() != 0 &&
            (!outside_data || ChunkedBodyCheck::may_parse(unconsumed(buffer)))) {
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
        if constexpr (std::is_same_v<Parser, BodyParser>) {
            if (chunked != nullptr && !chunked->in_data(parser.get().body().size())) {
                if (const error_code error = ChunkedBodyCheck::check_lines(unconsumed(buffer))) {
                    co_return error;
                }
            }
        }
        // Between requests the connection is idle and may wait for ever; inside one it may not.
        const bool between_requests = buffer.size() == 0 && !parser.got_some();
        reader.slot.set_idle(between_requests);
        if (!between_requests) {
            reader.stall.start();
        }
        auto [error, size] =
            co_await reader.stall.read_some(reader.socket, buffer.prepare(k_http1_read_bytes));
        buffer.commit(size);
        if (size != 0) {
            reader.slot.set_idle(false);
        }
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
asio::awaitable<std::optional<std::string>> read_whole_body(Reader& reader, HeadParser& head) {
    if (head.is_done()) {
        co_return std::string();
    }
    // Checked here, before the body parser reserves room for the announced length.
    if (content_length_over_limit(head)) {
        co_return std::nullopt;
    }
    const bool chunked = head.chunked();
    BodyParser parser(std::move(head));
    parser.body_limit(k_max_body_bytes);
    parser.eager(true);
    ChunkedBodyCheck check;
    check.watch(parser);
    if (co_await parse(
            reader, parser, [](const BodyParser& p) { return p.is_done(); },
            chunked ? &check : nullptr)) {
        co_return std::nullopt;
    }
    reader.stall.stop();
    co_return std::move(parser.get().body());
}

// What reading the body of the current request needs, and how it went.
struct BodyRead {
    Reader& reader;
    HeadParser& head;
    bool continue_expected;
    BodyState& state;
};

// What `handle_request` calls once it has accepted the method.
asio::awaitable<std::optional<std::string>> read_request_body(BodyRead& read) {
    read.state = BodyState::failed;
    if (read.continue_expected && !read.head.is_done() && !content_length_over_limit(read.head)) {
        static constexpr std::string_view k_continue = "HTTP/1.1 100 Continue\r\n\r\n";
        if (co_await send_all(read.reader.socket, asio::buffer(k_continue))) {
            co_return std::nullopt;
        }
    }
    std::optional<std::string> body = co_await read_whole_body(read.reader, read.head);
    if (body) {
        read.state = BodyState::read;
    }
    co_return body;
}

// The head of the answer, written into `head` (a buffer the connection reuses): status line,
// `Date`, `Content-Type` when there is one, `Connection` when it differs from the version's
// default, `Content-Length`. The body goes out after it from where it lies.
void write_head(std::string& head, const ApiResponse& answer, unsigned version, bool keep_alive,
                std::string_view date) {
    head.clear();
    head += version >= 11 ? "HTTP/1.1 " : "HTTP/1.0 ";
    char number[24];
    head.append(number, std::to_chars(number, number + sizeof number, answer.status).ptr);
    head += ' ';
    head += http::obsolete_reason(static_cast<http::status>(answer.status));
    head += "\r\nDate: ";
    head += date;
    head += "\r\n";
    if (answer.json) {
        head += "Content-Type: application/json\r\n";
    }
    if (version >= 11 && !keep_alive) {
        head += "Connection: close\r\n";
    } else if (version < 11 && keep_alive) {
        head += "Connection: keep-alive\r\n";
    }
    // A HEAD answer announces the length of the body it leaves out.
    head += "Content-Length: ";
    head.append(number, std::to_chars(number, number + sizeof number, answer.body.size()).ptr);
    head += "\r\n\r\n";
}

// Sends the answer (its body only when the request was not HEAD).
asio::awaitable<error_code> send_answer(UnixSocket& socket, std::string& head,
                                        const ApiResponse& answer, unsigned version,
                                        bool keep_alive, bool head_request, std::string_view date) {
    write_head(head, answer, version, keep_alive, date);
    const asio::const_buffer body = head_request ? asio::const_buffer() : asio::buffer(answer.body);
    const error_code error = co_await send_all(socket, asio::buffer(head), body);
    if (head.capacity() > k_kept_head_capacity) {
        std::string().swap(head);  // an unusual head keeps no memory for the connection's life
    }
    co_return error;
}

}  // namespace

asio::awaitable<void> serve_http1(UnixSocket& socket, std::string received,
                                  std::shared_ptr<const ApiService> service, ConnectionSlot& slot) {
    error_code ignored;
    socket.non_blocking(true, ignored);
    const ScopedCloser closer(slot, [&socket] {
        error_code ignored_too;
        socket.shutdown(UnixSocket::shutdown_both, ignored_too);
    });
    Reader reader{socket, beast::flat_buffer(),
                  RequestStall(socket.get_executor(), service->request_stall_timeout), slot};
    beast::flat_buffer& buffer = reader.buffer;
    if (!received.empty()) {  // an empty buffer's storage may be null, which memcpy may not take
        std::memcpy(buffer.prepare(received.size()).data(), received.data(), received.size());
        buffer.commit(received.size());
    }
    HttpDateClock clock;
    std::string head_bytes;  // the head of each answer, written into the same storage

    for (;;) {
        reader.stall.stop();  // each request has a deadline of its own
        HeadParser head;
        head.header_limit(k_max_header_bytes);
        head.body_limit(boost::none);  // the body is judged only once the method is accepted
        if (co_await parse(reader, head, [](const HeadParser& p) { return p.is_header_done(); })) {
            co_return;  // closed, broken off, stalled or not HTTP: the connection ends
        }

        const auto& header = head.get();
        const std::string method(header.method_string());
        const std::string target(header.target());
        const unsigned version = header.version();
        if (has_unsupported_transfer_coding(header)) {
            // Where its body ends cannot be known: answered, and the connection ends.
            const ApiResponse refusal{.status = 501, .json = false, .body = "Not implemented"};
            co_await send_answer(socket, head_bytes, refusal, version, false, method == "HEAD",
                                 clock.now());
            socket.shutdown(UnixSocket::shutdown_send, ignored);
            co_return;
        }
        const bool continue_expected = expects_continue(header);
        const bool body_pending = !head.is_done();
        bool keep_alive = header.keep_alive();
        if (!body_pending) {
            reader.stall.stop();
        }

        BodyState body_state = BodyState::unread;
        BodyRead body_read{reader, head, continue_expected, body_state};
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

        if (co_await send_answer(socket, head_bytes, answer, version, keep_alive, method == "HEAD",
                                 clock.now())) {
            co_return;
        }
        if (drain && !co_await read_whole_body(reader, head)) {
            keep_alive = false;
        }
        if (!keep_alive) {
            socket.shutdown(UnixSocket::shutdown_send, ignored);
            co_return;
        }
    }
}

}  // namespace devodiz::server
