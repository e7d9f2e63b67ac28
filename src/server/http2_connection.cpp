#include "server/http2_connection.hpp"

#include "server/await_result.hpp"
#include "server/handle_request.hpp"
#include "server/http_limits.hpp"
#include "server/request_stall.hpp"
#include "server/task_failure.hpp"

#include <nghttp2/nghttp2.h>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace devodiz::server {
namespace {

namespace asio = boost::asio;

constexpr std::size_t k_http2_read_bytes = 16 * 1024;  // bytes read from the socket at a time
constexpr std::size_t k_write_batch = 64 * 1024;       // bytes of frames gathered into one write

// One request stream. Lives in the connection's table from its first header to its close, and
// as long as its task runs. Its task starts once the request can be answered: at once for a
// method that is refused unread, else when the body is complete or has failed.
struct Stream {
    explicit Stream(std::int32_t stream_id)
        : id(stream_id), opened(std::chrono::steady_clock::now()) {}

    std::int32_t id;
    std::chrono::steady_clock::time_point opened;  // its stall deadline runs from here
    std::string method;
    std::string path;
    std::size_t header_bytes = 0;
    std::string body;
    bool headers_done = false;   // the request's header block is in
    bool started = false;        // its task has been spawned
    bool body_complete = false;  // END_STREAM seen
    bool body_failed = false;    // over the limit, or the stream closed before its end
    bool closed = false;         // nghttp2 has closed the stream; nothing may be sent
    std::string response;
    std::size_t response_sent = 0;  // bytes of `response` handed to nghttp2
    std::size_t in_task = 0;        // bytes of body its task holds until it answers
    std::size_t window_owed = 0;    // bytes received whose stream window is not yet granted back

    // Still arriving: its header block or its body is not complete.
    bool incomplete() const { return !started && !closed; }
};

struct SessionDeleter {
    void operator()(nghttp2_session* session) const { nghttp2_session_del(session); }
};

struct OptionDeleter {
    void operator()(nghttp2_option* option) const { nghttp2_option_del(option); }
};

struct CallbacksDeleter {
    void operator()(nghttp2_session_callbacks* callbacks) const {
        nghttp2_session_callbacks_del(callbacks);
    }
};

class Http2Connection : public std::enable_shared_from_this<Http2Connection> {
  public:
    Http2Connection(UnixSocket socket, asio::any_io_executor stream_executor,
                    std::shared_ptr<const ApiService> service)
        : socket_(std::move(socket)),
          stream_executor_(std::move(stream_executor)),
          service_(std::move(service)),
          room_(socket_.get_executor()),
          stall_(socket_.get_executor(), service_->request_stall_timeout) {}

    asio::awaitable<void> run(std::string received, ConnectionSlot& slot);

  private:
    bool open_session();
    bool feed(const std::uint8_t* data, std::size_t size);
    void flush();
    asio::awaitable<void> write_rest();
    void close_socket();
    asio::awaitable<void> serve_stream(std::shared_ptr<Stream> stream, std::string method,
                                       std::string path, std::optional<std::string> body);
    static asio::awaitable<std::optional<std::string>> read_body(std::optional<std::string> body);
    // Spawns the stream's task once it can be answered; false when that fails.
    bool start_when_ready(const std::shared_ptr<Stream>& stream);
    void submit(Stream& stream, ApiResponse answer);
    Stream* stream_of(std::int32_t id);

    // nghttp2 callbacks; `user_data` is the connection. They run inside `feed` or `flush`, on
    // the connection's strand, and never throw.
    static int on_begin_headers(nghttp2_session*, const nghttp2_frame* frame, void* user_data);
    static int on_header(nghttp2_session*, const nghttp2_frame* frame, const std::uint8_t* name,
                         std::size_t name_size, const std::uint8_t* value, std::size_t value_size,
                         std::uint8_t flags, void* user_data);
    static int on_frame_recv(nghttp2_session*, const nghttp2_frame* frame, void* user_data);
    static int on_data_chunk_recv(nghttp2_session*, std::uint8_t flags, std::int32_t stream_id,
                                  const std::uint8_t* data, std::size_t size, void* user_data);
    static int on_stream_close(nghttp2_session*, std::int32_t stream_id, std::uint32_t error_code,
                               void* user_data);
    static ssize_t read_response(nghttp2_session*, std::int32_t stream_id, std::uint8_t* buf,
                                 std::size_t length, std::uint32_t* data_flags,
                                 nghttp2_data_source* source, void* user_data);

    void body_ended(Stream& stream, bool complete);

    // The flow-control budget: `held_` counts what the streams hold against it.
    void hold(std::size_t bytes) { held_ += bytes; }
    void release(std::size_t bytes);
    void grant_window(Stream& stream, std::size_t bytes);
    void grant_owed_windows();
    Stream* oldest_incomplete();
    // Arms the stall deadline for the oldest incomplete stream, or stops it; resets streams
    // whose deadline has passed.
    void watch_stalls();
    void reset_stalled();

    UnixSocket socket_;                      // its executor is the connection's strand
    asio::any_io_executor stream_executor_;  // where stream tasks run
    std::shared_ptr<const ApiService> service_;
    std::unordered_map<std::int32_t, std::shared_ptr<Stream>> streams_;
    std::string unsent_;             // frames nghttp2 has handed over and the socket not taken
    std::size_t unsent_offset_ = 0;  // bytes of `unsent_` already written
    bool feeding_ = false;           // inside nghttp2's receive: sending must wait
    bool waiting_for_room_ = false;  // the socket is full; `write_rest` sends the rest
    bool closing_ = false;           // the reader has ended: nothing more is sent after `unsent_`
    bool socket_closed_ = false;
    asio::steady_timer room_;  // wakes the reader once blocked writes have gone out
    RequestStall stall_;
    std::size_t held_ = 0;      // bytes: bodies and unsent answers of all streams
    std::size_t in_tasks_ = 0;  // bytes of `held_` that a running task or an answer holds
    std::size_t owing_streams_ = 0;
    // Last, so it goes first: nothing nghttp2 might still touch is freed before it.
    std::unique_ptr<nghttp2_session, SessionDeleter> session_;
};

bool Http2Connection::open_session() {
    nghttp2_session_callbacks* raw_callbacks = nullptr;
    if (nghttp2_session_callbacks_new(&raw_callbacks) != 0) {
        return false;
    }
    std::unique_ptr<nghttp2_session_callbacks, CallbacksDeleter> callbacks(raw_callbacks);
    nghttp2_session_callbacks_set_on_begin_headers_callback(callbacks.get(), on_begin_headers);
    nghttp2_session_callbacks_set_on_header_callback(callbacks.get(), on_header);
    nghttp2_session_callbacks_set_on_frame_recv_callback(callbacks.get(), on_frame_recv);
    nghttp2_session_callbacks_set_on_data_chunk_recv_callback(callbacks.get(), on_data_chunk_recv);
    nghttp2_session_callbacks_set_on_stream_close_callback(callbacks.get(), on_stream_close);

    nghttp2_option* raw_option = nullptr;
    if (nghttp2_option_new(&raw_option) != 0) {
        return false;
    }
    std::unique_ptr<nghttp2_option, OptionDeleter> option(raw_option);
    // Window is granted back as the budget allows, not as soon as data arrives.
    nghttp2_option_set_no_auto_window_update(option.get(), 1);

    nghttp2_session* raw_session = nullptr;
    if (nghttp2_session_server_new2(&raw_session, callbacks.get(), this, option.get()) != 0) {
        return false;
    }
    session_.reset(raw_session);
    const std::array<nghttp2_settings_entry, 2> settings{{
        {NGHTTP2_SETTINGS_MAX_HEADER_LIST_SIZE, static_cast<std::uint32_t>(k_max_header_bytes)},
        {NGHTTP2_SETTINGS_MAX_CONCURRENT_STREAMS, k_max_concurrent_streams},
    }};
    return nghttp2_submit_settings(session_.get(), NGHTTP2_FLAG_NONE, settings.data(),
                                   settings.size()) == 0;
}

bool Http2Connection::feed(const std::uint8_t* data, std::size_t size) {
    feeding_ = true;
    const ssize_t used = nghttp2_session_mem_recv(session_.get(), data, size);
    feeding_ = false;
    flush();  // answers, settings acknowledgements, window updates
    return used >= 0;
}

void Http2Connection::flush() {
    if (feeding_ || waiting_for_room_ || socket_closed_) {
        return;
    }
    for (;;) {
        if (unsent_offset_ == unsent_.size()) {
            unsent_.clear();
            unsent_offset_ = 0;
            while (unsent_.size() < k_write_batch) {
                const std::uint8_t* frames = nullptr;
                const ssize_t size = nghttp2_session_mem_send(session_.get(), &frames);
                if (size < 0) {
                    close_socket();
                    return;
                }
                if (size == 0) {
                    break;
                }
                unsent_.append(reinterpret_cast<const char*>(frames),
                               static_cast<std::size_t>(size));
            }
            if (unsent_.empty()) {
                if (closing_ || (nghttp2_session_want_read(session_.get()) == 0 &&
                                 nghttp2_session_want_write(session_.get()) == 0)) {
                    close_socket();
                }
                return;
            }
        }
        boost::system::error_code error;
        const std::size_t written = socket_.write_some(
            asio::buffer(unsent_.data() + unsent_offset_, unsent_.size() - unsent_offset_), error);
        if (error == asio::error::would_block) {
            waiting_for_room_ = true;
            asio::co_spawn(socket_.get_executor(), write_rest(), log_task_failure("HTTP/2 writer"));
            return;
        }
        if (error) {
            close_socket();
            return;
        }
        unsent_offset_ += written;
    }
}

asio::awaitable<void> Http2Connection::write_rest() {
    auto self = shared_from_this();
    auto [error, written] = co_await socket_.async_write_some(
        asio::buffer(unsent_.data() + unsent_offset_, unsent_.size() - unsent_offset_), k_await);
    waiting_for_room_ = false;
    room_.cancel();
    if (error) {
        close_socket();
        co_return;
    }
    unsent_offset_ += written;
    flush();
}

void Http2Connection::close_socket() {
    // Ends the reader too, if it still waits; streams still running find `closing_` set.
    closing_ = true;
    socket_closed_ = true;
    boost::system::error_code ignored;
    socket_.shutdown(UnixSocket::shutdown_both, ignored);
    socket_.close(ignored);
}

asio::awaitable<void> Http2Connection::run(std::string received, ConnectionSlot& slot) {
    boost::system::error_code ignored;
    socket_.non_blocking(true, ignored);
    if (!open_session()) {
        co_return;
    }
    auto self = shared_from_this();
    const ScopedCloser closer(slot, [this] { close_socket(); });
    bool open = feed(reinterpret_cast<const std::uint8_t*>(received.data()), received.size());
    std::array<std::uint8_t, k_http2_read_bytes> chunk{};
    while (open && !socket_closed_ &&
           (nghttp2_session_want_read(session_.get()) != 0 ||
            nghttp2_session_want_write(session_.get()) != 0)) {
        // A client that does not read its answers gets nothing more read from it: whatever it
        // sends would only pile up answers and control frames here.
        while (waiting_for_room_ && !socket_closed_) {
            // No deadline of its own: `write_rest` wakes it once the blocked answers have gone
            // out (or the write failed), and `close_socket` once the connection ends, which
            // the client's hang-up, the connection cap (which closes the oldest connection when
            // none is idle; one that reads nothing is never idle) and the shell's stop bring.
            // Meanwhile the connection holds at most its budget (`k_connection_buffer_budget`).
            room_.expires_at(asio::steady_timer::time_point::max());
            co_await room_.async_wait(k_await);
        }
        if (socket_closed_) {
            break;
        }
        slot.set_idle(streams_.empty() && unsent_offset_ == unsent_.size());
        watch_stalls();
        auto [error, size] = co_await stall_.read_some(socket_, asio::buffer(chunk));
        if (error == asio::error::timed_out) {
            reset_stalled();
            continue;
        }
        if (error) {
            break;
        }
        slot.set_idle(false);
        open = feed(chunk.data(), size);
    }
    closing_ = true;
    flush();
}

void Http2Connection::watch_stalls() {
    const Stream* oldest = oldest_incomplete();
    if (oldest == nullptr) {
        stall_.stop();
        return;
    }
    stall_.start_until(oldest->opened + stall_.timeout());
}

void Http2Connection::reset_stalled() {
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [id, stream] : streams_) {
        if (stream->incomplete() && stream->opened + stall_.timeout() <= now) {
            nghttp2_submit_rst_stream(session_.get(), NGHTTP2_FLAG_NONE, id, NGHTTP2_CANCEL);
        }
    }
    stall_.stop();
    flush();
}

Stream* Http2Connection::oldest_incomplete() {
    Stream* oldest = nullptr;
    for (const auto& [id, stream] : streams_) {
        if (stream->incomplete() && (oldest == nullptr || id < oldest->id)) {
            oldest = stream.get();
        }
    }
    return oldest;
}

void Http2Connection::release(std::size_t bytes) {
    held_ -= bytes;
    if (owing_streams_ != 0) {
        grant_owed_windows();
    }
}

void Http2Connection::grant_window(Stream& stream, std::size_t bytes) {
    if (held_ <= k_connection_buffer_budget || (in_tasks_ == 0 && &stream == oldest_incomplete())) {
        nghttp2_session_consume_stream(session_.get(), stream.id, bytes);
        return;
    }
    if (stream.window_owed == 0) {
        ++owing_streams_;
    }
    stream.window_owed += bytes;
}

void Http2Connection::grant_owed_windows() {
    // Oldest first, while the budget has room; when nothing that runs will free room, the
    // oldest stream still arriving gets its window so that it can finish.
    std::vector<Stream*> owing;
    for (const auto& [id, stream] : streams_) {
        if (stream->window_owed != 0) {
            owing.push_back(stream.get());
        }
    }
    std::sort(owing.begin(), owing.end(),
              [](const Stream* a, const Stream* b) { return a->id < b->id; });
    Stream* const oldest = in_tasks_ == 0 ? oldest_incomplete() : nullptr;
    for (Stream* stream : owing) {
        if (held_ > k_connection_buffer_budget && stream != oldest) {
            continue;
        }
        nghttp2_session_consume_stream(session_.get(), stream->id, stream->window_owed);
        stream->window_owed = 0;
        --owing_streams_;
    }
}

// Runs on the stream executor, as a task of its own, so the streams of one connection run at the
// same time. It touches the connection only through `submit`, back on the connection's executor.
asio::awaitable<void> Http2Connection::serve_stream(std::shared_ptr<Stream> stream,
                                                    std::string method, std::string path,
                                                    std::optional<std::string> body) {
    auto self = shared_from_this();
    ApiRequest request{
        .method = method,
        .target = path,
        .read_body = [&body] { return read_body(std::move(body)); },
    };
    ApiResponse answer = co_await handle_request(*service_, std::move(request));
    // At once when the answer came without waiting (the task then still runs inside nghttp2's
    // callback, on the strand), else queued on the strand.
    asio::dispatch(socket_.get_executor(), [self, stream, answer = std::move(answer)]() mutable {
        self->submit(*stream, std::move(answer));
    });
}

asio::awaitable<std::optional<std::string>> Http2Connection::read_body(
    std::optional<std::string> body) {
    co_return body;
}

bool Http2Connection::start_when_ready(const std::shared_ptr<Stream>& stream) {
    const bool ready = stream->method != "POST" || stream->body_complete || stream->body_failed;
    if (stream->started || !stream->headers_done || !ready) {
        return true;
    }
    stream->started = true;
    // The task gets its own copy of the request: nothing of the stream is shared across threads.
    std::optional<std::string> body;
    if (stream->body_complete) {
        // Held against the budget until the task has answered: its command holds the parsed
        // body as long as it runs.
        stream->in_task = stream->body.size();
        in_tasks_ += stream->in_task;
        body = std::move(stream->body);
        stream->body.clear();
    }
    try {
        // It starts at once, inside the nghttp2 callback that called this; nghttp2 accepts a
        // response submitted from its callbacks.
        asio::co_spawn(stream_executor_,
                       serve_stream(stream, stream->method, stream->path, std::move(body)),
                       log_task_failure("HTTP/2 stream task"));
    } catch (...) {
        return false;
    }
    return true;
}

void Http2Connection::submit(Stream& stream, ApiResponse answer) {
    in_tasks_ -= stream.in_task;
    release(std::exchange(stream.in_task, 0));
    if (closing_ || stream.closed) {
        return;  // the client is gone or reset the stream: nobody to answer
    }
    const std::string status = std::to_string(answer.status);
    const std::string length = std::to_string(answer.body.size());
    static constexpr std::string_view k_status = ":status";
    static constexpr std::string_view k_type = "content-type";
    static constexpr std::string_view k_json = "application/json";
    static constexpr std::string_view k_length = "content-length";
    const auto header = [](std::string_view name, std::string_view value) {
        return nghttp2_nv{
            const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(name.data())),
            const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(value.data())),
            name.size(), value.size(), NGHTTP2_NV_FLAG_NONE};
    };
    std::array<nghttp2_nv, 3> headers{};
    std::size_t count = 0;
    headers[count++] = header(k_status, status);
    if (answer.json) {
        headers[count++] = header(k_type, k_json);
    }
    headers[count++] = header(k_length, length);

    stream.response = std::move(answer.body);
    stream.response_sent = 0;
    nghttp2_data_provider provider{};
    provider.source.ptr = &stream;
    provider.read_callback = read_response;
    // A HEAD answer carries the length of the body it leaves out.
    const bool with_body = stream.method != "HEAD";
    if (with_body) {
        hold(stream.response.size());
        in_tasks_ += stream.response.size();
    }
    nghttp2_submit_response(session_.get(), stream.id, headers.data(), count,
                            with_body ? &provider : nullptr);
    flush();
}

Stream* Http2Connection::stream_of(std::int32_t id) {
    const auto found = streams_.find(id);
    return found == streams_.end() ? nullptr : found->second.get();
}

void Http2Connection::body_ended(Stream& stream, bool complete) {
    if (stream.body_complete || stream.body_failed) {
        return;
    }
    (complete ? stream.body_complete : stream.body_failed) = true;
    if (!complete) {
        release(stream.body.size());
        stream.body.clear();
        stream.body.shrink_to_fit();
    }
}

int Http2Connection::on_begin_headers(nghttp2_session*, const nghttp2_frame* frame,
                                      void* user_data) {
    if (frame->hd.type != NGHTTP2_HEADERS || frame->headers.cat != NGHTTP2_HCAT_REQUEST) {
        return 0;
    }
    auto& self = *static_cast<Http2Connection*>(user_data);
    try {
        self.streams_.emplace(frame->hd.stream_id, std::make_shared<Stream>(frame->hd.stream_id));
    } catch (...) {
        return NGHTTP2_ERR_CALLBACK_FAILURE;
    }
    return 0;
}

int Http2Connection::on_header(nghttp2_session*, const nghttp2_frame* frame,
                               const std::uint8_t* name, std::size_t name_size,
                               const std::uint8_t* value, std::size_t value_size, std::uint8_t,
                               void* user_data) {
    auto& self = *static_cast<Http2Connection*>(user_data);
    Stream* stream = self.stream_of(frame->hd.stream_id);
    if (stream == nullptr || stream->headers_done) {
        return 0;  // trailers are ignored
    }
    // Counted as the peer's header-list size is: name, value and 32 bytes per field.
    stream->header_bytes += name_size + value_size + 32;
    if (stream->header_bytes > k_max_header_bytes) {
        return NGHTTP2_ERR_TEMPORAL_CALLBACK_FAILURE;  // resets this stream only
    }
    const std::string_view field(reinterpret_cast<const char*>(name), name_size);
    const std::string_view text(reinterpret_cast<const char*>(value), value_size);
    try {
        if (field == ":method") {
            stream->method = text;
        } else if (field == ":path") {
            stream->path = text;
        }
    } catch (...) {
        return NGHTTP2_ERR_CALLBACK_FAILURE;
    }
    return 0;
}

int Http2Connection::on_frame_recv(nghttp2_session*, const nghttp2_frame* frame, void* user_data) {
    if (frame->hd.type != NGHTTP2_HEADERS && frame->hd.type != NGHTTP2_DATA) {
        return 0;
    }
    auto& self = *static_cast<Http2Connection*>(user_data);
    const auto found = self.streams_.find(frame->hd.stream_id);
    if (found == self.streams_.end()) {
        return 0;
    }
    const std::shared_ptr<Stream> stream = found->second;
    if (frame->hd.type == NGHTTP2_HEADERS) {
        stream->headers_done = true;
    }
    if ((frame->hd.flags & NGHTTP2_FLAG_END_STREAM) != 0) {
        self.body_ended(*stream, true);
    }
    return self.start_when_ready(stream) ? 0 : NGHTTP2_ERR_CALLBACK_FAILURE;
}

int Http2Connection::on_data_chunk_recv(nghttp2_session*, std::uint8_t, std::int32_t stream_id,
                                        const std::uint8_t* data, std::size_t size,
                                        void* user_data) {
    auto& self = *static_cast<Http2Connection*>(user_data);
    nghttp2_session_consume_connection(self.session_.get(), size);
    Stream* stream = self.stream_of(stream_id);
    if (stream == nullptr || stream->started || stream->body_complete || stream->body_failed) {
        // A refused or finished request's remaining data is dropped, and costs nothing.
        nghttp2_session_consume_stream(self.session_.get(), stream_id, size);
        return 0;
    }
    if (stream->body.size() + size > k_max_body_bytes) {
        nghttp2_session_consume_stream(self.session_.get(), stream_id, size);
        self.body_ended(*stream, false);
        return self.start_when_ready(self.streams_.at(stream_id)) ? 0
                                                                  : NGHTTP2_ERR_CALLBACK_FAILURE;
    }
    try {
        stream->body.append(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        return NGHTTP2_ERR_CALLBACK_FAILURE;
    }
    self.hold(size);
    self.grant_window(*stream, size);
    return 0;
}

int Http2Connection::on_stream_close(nghttp2_session*, std::int32_t stream_id, std::uint32_t,
                                     void* user_data) {
    auto& self = *static_cast<Http2Connection*>(user_data);
    const auto found = self.streams_.find(stream_id);
    if (found == self.streams_.end()) {
        return 0;
    }
    const std::shared_ptr<Stream> stream = found->second;
    self.body_ended(*stream, false);  // reset before its end: nobody is left to answer
    stream->closed = true;
    const std::size_t unsent = stream->response.size() - stream->response_sent;
    if (unsent != 0 && stream->method != "HEAD") {
        self.in_tasks_ -= unsent;
        self.release(unsent);
    }
    stream->response_sent = stream->response.size();
    if (stream->window_owed != 0) {
        stream->window_owed = 0;
        --self.owing_streams_;
    }
    self.streams_.erase(found);
    return 0;
}

ssize_t Http2Connection::read_response(nghttp2_session*, std::int32_t, std::uint8_t* buf,
                                       std::size_t length, std::uint32_t* data_flags,
                                       nghttp2_data_source* source, void* user_data) {
    auto& self = *static_cast<Http2Connection*>(user_data);
    auto& stream = *static_cast<Stream*>(source->ptr);
    const std::size_t size = std::min(length, stream.response.size() - stream.response_sent);
    std::memcpy(buf, stream.response.data() + stream.response_sent, size);
    stream.response_sent += size;
    self.in_tasks_ -= size;
    self.release(size);
    if (stream.response_sent == stream.response.size()) {
        *data_flags |= NGHTTP2_DATA_FLAG_EOF;
    }
    return static_cast<ssize_t>(size);
}

}  // namespace

asio::awaitable<void> serve_http2(UnixSocket socket, std::string received,
                                  asio::any_io_executor stream_executor,
                                  std::shared_ptr<const ApiService> service, ConnectionSlot& slot) {
    auto connection = std::make_shared<Http2Connection>(
        std::move(socket), std::move(stream_executor), std::move(service));
    co_await connection->run(std::move(received), slot);
}

}  // namespace devodiz::server
