// The agent's HTTP/1.1 server: Asio and Beast stay in this translation unit.
#include "http_server.hpp"

#include "chat_reply.hpp"
#include "routes.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <functional>

namespace devodiz::agent {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using nlohmann::json;

constexpr auto k_no_throw = asio::as_tuple(asio::use_awaitable);
constexpr std::uint64_t k_body_limit = 16 * 1024 * 1024;  // bytes of one request body
constexpr std::uint32_t k_header_limit = 64 * 1024;       // bytes of one request head
constexpr std::chrono::milliseconds k_chat_piece_pause{40};

// How a connection answers cross-origin requests: never on the Unix socket; on TCP only to
// pages of this machine, since the API has no other protection.
enum class Listener { Unix, Tcp };

bool is_loopback_origin(std::string_view origin) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!origin.starts_with(scheme)) {
            continue;
        }
        std::string_view rest = origin.substr(scheme.size());
        for (std::string_view host : {"localhost", "127.0.0.1", "[::1]"}) {
            if (rest == host ||
                (rest.starts_with(host) && rest.size() > host.size() && rest[host.size()] == ':')) {
                return true;
            }
        }
    }
    return false;
}

std::string header_of(const Request& request, std::string_view name) {
    for (const auto& [key, value] : request.headers) {
        if (boost::beast::iequals(key, name)) {
            return value;
        }
    }
    return {};
}

// Extra response header lines for a cross-origin caller, or none.
std::string cors_lines(Listener listener, const Request& request) {
    const std::string origin = header_of(request, "Origin");
    if (listener != Listener::Tcp || !is_loopback_origin(origin)) {
        return {};
    }
    return "Access-Control-Allow-Origin: " + origin + "\r\nVary: Origin\r\n";
}

Request to_request(http::request<http::string_body>&& message) {
    Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.path = request.target.substr(0, request.target.find('?'));
    for (const auto& field : message) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = std::move(message.body());
    return request;
}

std::string status_line(unsigned status) {
    return "HTTP/1.1 " + std::to_string(status) + " " +
           std::string(http::obsolete_reason(static_cast<http::status>(status))) + "\r\n";
}

std::string whole_answer(const Response& response, const std::string& extra_lines,
                         bool keep_alive) {
    std::string out = status_line(response.status);
    out += "Content-Type: " + response.content_type + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += extra_lines;
    out += keep_alive ? "" : "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

std::string streaming_head(std::string_view content_type, const std::string& extra_lines) {
    return status_line(200) + "Content-Type: " + std::string(content_type) +
           "\r\nCache-Control: no-cache\r\nTransfer-Encoding: chunked\r\n" + extra_lines + "\r\n";
}

std::string chunk(std::string_view bytes) {
    char size[20];
    auto end = std::to_chars(size, size + sizeof size, bytes.size(), 16).ptr;
    std::string out(size, end);
    out += "\r\n";
    out += bytes;
    out += "\r\n";
    return out;
}

constexpr std::string_view k_last_chunk = "0\r\n\r\n";

// Runs `on_hang_up` when the client closes the connection. The client sends nothing while it
// reads a streamed answer, so any read that completes means it hung up (or that we closed the
// socket ourselves, after which nobody looks at the flag any more).
template <class Socket>
asio::awaitable<void> watch_for_hang_up(Socket& socket, std::function<void()> on_hang_up) {
    char byte = 0;
    co_await socket.async_read_some(asio::buffer(&byte, 1), k_no_throw);
    on_hang_up();
}

// What a chat answer's writer shares with its hang-up watcher.
struct ChatWatch {
    explicit ChatWatch(asio::any_io_executor executor) : timer(std::move(executor)) {}
    asio::steady_timer timer;  // the writer's pauses; cancelled when the client leaves
    bool gone = false;
};

// Sleeps for `pause`, or until the client leaves; false when it left.
asio::awaitable<bool> pause_unless_gone(asio::steady_timer& timer, const bool& gone,
                                        std::chrono::milliseconds pause) {
    if (gone) {
        co_return false;
    }
    timer.expires_after(pause);
    co_await timer.async_wait(k_no_throw);
    co_return !gone;
}

class Connection {
  public:
    Connection(AgentContext& context, Listener listener) : context_(context), listener_(listener) {}

    template <class Socket>
    asio::awaitable<void> serve(Socket socket);

  private:
    std::optional<std::uint64_t> record(const Request& request) {
        if (!context_.test || is_control_path(request.path)) {
            return std::nullopt;
        }
        return context_.test->log.record(request);
    }
    void mark_hang_up(std::optional<std::uint64_t> id) {
        if (id && context_.test) {
            context_.test->log.mark_client_closed(*id);
        }
    }

    template <class Socket>
    asio::awaitable<void> serve_events(Socket& socket, const Request& request,
                                       std::optional<std::uint64_t> id);
    template <class Socket>
    asio::awaitable<void> serve_chat_stream(Socket& socket, const Request& request,
                                            std::optional<std::uint64_t> id);

    AgentContext& context_;
    Listener listener_;
};

template <class Socket>
asio::awaitable<void> Connection::serve(Socket socket) {
    boost::beast::flat_buffer buffer;
    std::optional<std::uint64_t> last_id;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(k_body_limit);
        parser.header_limit(k_header_limit);
        auto [read_error, n] = co_await http::async_read(socket, buffer, parser, k_no_throw);
        if (read_error) {
            if (read_error == http::error::end_of_stream || read_error == asio::error::eof) {
                mark_hang_up(last_id);
                co_return;
            }
            Response bad{
                .status = 400,
                .body = json{{"success", false}, {"message", read_error.message()}}.dump()};
            co_await asio::async_write(socket, asio::buffer(whole_answer(bad, "", false)),
                                       k_no_throw);
            co_return;
        }
        const bool keep_alive = parser.get().keep_alive();
        Request request = to_request(parser.release());
        last_id = record(request);
        const std::string cors = cors_lines(listener_, request);

        if (request.method == "OPTIONS" && !cors.empty()) {
            const std::string asked = header_of(request, "Access-Control-Request-Headers");
            const std::string lines =
                cors + "Access-Control-Allow-Methods: GET, POST, PUT, PATCH, DELETE, OPTIONS\r\n" +
                "Access-Control-Allow-Headers: " + (asked.empty() ? "Content-Type" : asked) +
                "\r\nAccess-Control-Max-Age: 600\r\n";
            Response preflight{.status = 204, .content_type = "text/plain"};
            co_await asio::async_write(socket, asio::buffer(whole_answer(preflight, lines, true)),
                                       k_no_throw);
            continue;
        }
        if (request.path == "/api/events" && request.method == "GET") {
            co_await serve_events(socket, request, last_id);
            co_return;
        }
        if (request.path == "/chat/stream" && request.method == "POST") {
            co_await serve_chat_stream(socket, request, last_id);
            co_return;
        }

        Response response = route(context_, request);
        if (response.delay.count() > 0) {
            asio::steady_timer timer(socket.get_executor(), response.delay);
            co_await timer.async_wait(k_no_throw);
        }
        if (response.drop) {
            co_return;  // the socket closes with the coroutine: no answer at all
        }
        auto [write_error, written] = co_await asio::async_write(
            socket, asio::buffer(whole_answer(response, cors, keep_alive)), k_no_throw);
        if (write_error || !keep_alive) {
            co_return;
        }
    }
}

template <class Socket>
asio::awaitable<void> Connection::serve_events(Socket& socket, const Request& request,
                                               std::optional<std::uint64_t> id) {
    const std::string cors = cors_lines(listener_, request);
    if (context_.test && context_.test->next_events_reply) {
        const CannedReply reply = *std::exchange(context_.test->next_events_reply, std::nullopt);
        Response once{
            .status = reply.status, .content_type = reply.content_type, .body = reply.body};
        co_await asio::async_write(socket, asio::buffer(whole_answer(once, cors, false)),
                                   k_no_throw);
        co_return;
    }
    auto [head_error, head_bytes] = co_await asio::async_write(
        socket, asio::buffer(streaming_head("application/x-ndjson", cors)), k_no_throw);
    if (head_error) {
        co_return;
    }
    auto subscriber = context_.hub.subscribe();
    // One line per subscriber, so whoever runs the desktop can see that the shell is listening.
    std::printf("devodiz-agent: event stream opened\n");
    std::fflush(stdout);
    asio::co_spawn(socket.get_executor(),
                   watch_for_hang_up(socket,
                                     [subscriber] {
                                         subscriber->client_gone = true;
                                         subscriber->wake.cancel();
                                     }),
                   asio::detached);
    for (;;) {
        while (subscriber->pending.empty() && !subscriber->close_requested &&
               !subscriber->client_gone) {
            subscriber->wake.expires_at(asio::steady_timer::time_point::max());
            co_await subscriber->wake.async_wait(k_no_throw);
        }
        if (subscriber->client_gone || subscriber->close_requested) {
            break;
        }
        const std::string bytes = std::move(subscriber->pending.front());
        subscriber->pending.pop_front();
        auto [error, n] =
            co_await asio::async_write(socket, asio::buffer(chunk(bytes)), k_no_throw);
        if (error) {
            break;
        }
    }
    context_.hub.unsubscribe(subscriber);
    if (subscriber->client_gone) {
        mark_hang_up(id);
    }
    boost::system::error_code ignored;
    socket.close(ignored);  // a closed stream ends without the last chunk, as a crash would
}

template <class Socket>
asio::awaitable<void> Connection::serve_chat_stream(Socket& socket, const Request& request,
                                                    std::optional<std::uint64_t> id) {
    const std::string cors = cors_lines(listener_, request);
    const json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) {
        Response bad{
            .status = 400,
            .body = json{{"success", false}, {"message", "the body must be a JSON object"}}.dump()};
        co_await asio::async_write(socket, asio::buffer(whole_answer(bad, cors, false)),
                                   k_no_throw);
        co_return;
    }
    std::optional<ChatScript> script;
    if (context_.test && !context_.test->chat_scripts.empty()) {
        script = std::move(context_.test->chat_scripts.front());
        context_.test->chat_scripts.pop_front();
    }
    if (script && script->status) {
        // A scripted failure: that status and body, and no stream.
        Response failed{.status = *script->status, .body = script->body};
        co_await asio::async_write(socket, asio::buffer(whole_answer(failed, cors, false)),
                                   k_no_throw);
        co_return;
    }
    auto [head_error, head_bytes] = co_await asio::async_write(
        socket, asio::buffer(streaming_head("text/event-stream", cors)), k_no_throw);
    if (head_error) {
        co_return;
    }
    auto watch = std::make_shared<ChatWatch>(socket.get_executor());
    asio::co_spawn(socket.get_executor(),
                   watch_for_hang_up(socket,
                                     [watch] {
                                         watch->gone = true;
                                         watch->timer.cancel();
                                     }),
                   asio::detached);
    asio::steady_timer& timer = watch->timer;
    const bool& gone = watch->gone;

    auto write = [&](std::string_view bytes) -> asio::awaitable<bool> {
        if (bytes.empty()) {
            co_return true;  // an empty chunk would end the body
        }
        auto [error, n] =
            co_await asio::async_write(socket, asio::buffer(chunk(bytes)), k_no_throw);
        co_return !error;
    };

    bool finished = true;
    if (script) {
        for (const auto& piece : script->pieces) {
            if (!co_await pause_unless_gone(timer, gone, piece.delay) ||
                !co_await write(stamped(piece.bytes))) {
                finished = false;
                break;
            }
        }
        if (finished && script->stall) {
            // A stalled answer: nothing more until the client gives up.
            while (co_await pause_unless_gone(timer, gone, std::chrono::hours(1))) {
            }
            finished = false;
        }
    } else {
        const bool new_session = !(body.contains("session_id") && body["session_id"].is_string());
        std::string session = new_session
                                  ? "standin-" + std::to_string(context_.chats.next_session++)
                                  : body["session_id"].get<std::string>();
        const std::string message_id =
            "standin-msg-" + std::to_string(context_.chats.next_message++);
        context_.chats.stop_requested.erase(session);  // an old stop must not end this answer
        const std::string message = body.contains("message") && body["message"].is_string()
                                        ? body["message"].get<std::string>()
                                        : std::string();
        // The chat keeps the question now and the answer once it was written whole.
        std::optional<std::size_t> truncate_from;
        if (body.contains("truncate_from") && body["truncate_from"].is_number_unsigned()) {
            truncate_from = body["truncate_from"].get<std::size_t>();
        }
        ChatStore& store = context_.chats.store;
        const std::string title = chat_session_title(message);
        store.add_message(session, title, {"user", message, now_seconds()}, truncate_from);
        bool whole = true;
        for (const std::string& line :
             chat_reply_lines(message, session, message_id, new_session)) {
            if (context_.chats.stop_requested.erase(session) > 0) {
                finished = co_await write(chat_stopped_lines());
                whole = false;
                break;
            }
            if (!co_await pause_unless_gone(timer, gone, k_chat_piece_pause) ||
                !co_await write(line)) {
                finished = false;
                whole = false;
                break;
            }
        }
        if (whole) {
            store.add_message(session, title,
                              {"assistant", chat_reply_text(message), now_seconds()});
        }
    }
    if (finished) {
        co_await asio::async_write(socket, asio::buffer(k_last_chunk), k_no_throw);
    }
    if (gone) {
        mark_hang_up(id);
    }
    boost::system::error_code ignored;
    socket.close(ignored);
}

template <class Acceptor>
asio::awaitable<void> accept_loop(Acceptor acceptor, AgentContext& context, Listener listener) {
    for (;;) {
        auto [error, socket] = co_await acceptor.async_accept(k_no_throw);
        if (error) {
            if (error == asio::error::operation_aborted) {
                co_return;
            }
            continue;  // a failed accept (too many files, say) must not end the server
        }
        asio::co_spawn(
            acceptor.get_executor(),
            [](auto socket, AgentContext& context, Listener listener) -> asio::awaitable<void> {
                Connection connection(context, listener);
                co_await connection.serve(std::move(socket));
            }(std::move(socket), context, listener),
            [](std::exception_ptr failure) {
                if (!failure) {
                    return;
                }
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "A connection to the agent failed: %s\n", e.what());
                }
            });
    }
}

}  // namespace

std::expected<void, std::string> serve_unix(asio::io_context& io, AgentContext& context,
                                            const std::string& socket_path) {
    using Protocol = asio::local::stream_protocol;
    boost::system::error_code error;
    Protocol::acceptor acceptor(io);
    acceptor.open(Protocol(), error);
    if (!error) {
        acceptor.bind(Protocol::endpoint(socket_path), error);
    }
    if (!error) {
        // Only this user may talk to the agent.
        ::chmod(socket_path.c_str(), 0600);
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        return std::unexpected("cannot listen on " + socket_path + ": " + error.message());
    }
    asio::co_spawn(io, accept_loop(std::move(acceptor), context, Listener::Unix), asio::detached);
    return {};
}

std::expected<unsigned short, std::string> serve_tcp(asio::io_context& io, AgentContext& context,
                                                     const std::string& host_port) {
    using asio::ip::tcp;
    const auto colon = host_port.rfind(':');
    if (colon == std::string::npos) {
        return std::unexpected("--tcp takes HOST:PORT, for example 127.0.0.1:8000");
    }
    boost::system::error_code error;
    std::string host = host_port.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const auto address = asio::ip::make_address(host, error);
    unsigned port = 0;
    const std::string port_text = host_port.substr(colon + 1);
    const auto [end, parse_error] =
        std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    if (error || parse_error != std::errc{} || end != port_text.data() + port_text.size() ||
        port > 65535) {
        return std::unexpected("--tcp takes HOST:PORT, for example 127.0.0.1:8000");
    }
    if (!address.is_loopback()) {
        // The API has no authentication: it must not be reachable from other machines.
        return std::unexpected("--tcp accepts loopback addresses only, not " + host);
    }
    tcp::acceptor acceptor(io);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    const unsigned short bound = error ? 0 : acceptor.local_endpoint(error).port();
    if (error) {
        return std::unexpected("cannot listen on " + host_port + ": " + error.message());
    }
    asio::co_spawn(io, accept_loop(std::move(acceptor), context, Listener::Tcp), asio::detached);
    return bound;
}

}  // namespace devodiz::agent
