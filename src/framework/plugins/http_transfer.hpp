#pragma once

#include "framework/invoke.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devodiz::net {
class HttpClient;
}

namespace devodiz::framework::plugins {

/// What the page asked to send.
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
    long connect_timeout_ms = 0;  // 0: the library's default
    long max_redirections = 20;
};

/// One request in flight. `run` performs it (blocking, on a worker); the page's calls pull the
/// response head and body pieces without blocking: a call that finds nothing yet leaves its
/// resolver, which the worker settles when data arrives. Thread-safe.
class HttpTransfer {
  public:
    explicit HttpTransfer(HttpRequest request) : request_(std::move(request)) {}

    /// Performs the request; returns when it has ended, failed or was cancelled.
    void run();
    /// Settles with {status, statusText, url, headers: [[name, value]]} once the head is in.
    void await_head(Resolver resolver);
    /// Settles with {data: Base64 text, done: bool}: the next body piece, or done at the end.
    void await_body(Resolver resolver);
    /// Stops the transfer; pending calls reject with "the request was cancelled".
    void cancel();
    /// True once the page was handed the body's end or its error: the transfer may go then.
    bool finished() const;
    /// A HEAD request: its answer has no body to read.
    bool method_has_no_body() const { return request_.method == "HEAD"; }

    // Called by the client on the worker.
    bool on_header_line(std::string_view line);
    bool on_body(std::string_view bytes);
    bool cancelled() const { return cancelled_.load(); }
    /// True (once and for good) when no byte of the answer came within the first-byte deadline.
    bool past_first_byte_deadline();

  private:
    void head_ready_locked();
    void settle_body_locked();
    void fail(std::string error);
    std::chrono::milliseconds first_byte_deadline() const;
    /// The address the answer came from, after the redirects followed.
    std::string final_url(const net::HttpClient& client) const;

    /// Buffered body bytes above which the worker waits for the page to read.
    static constexpr std::size_t k_max_buffered = 4 * 1024 * 1024;  // bytes

    HttpRequest request_;
    const net::HttpClient* client_ = nullptr;  // the client while `run` performs; worker only
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable drained_;
    // Guarded by mutex_:
    long status_ = 0;
    std::string status_text_;
    std::string final_url_;
    std::vector<std::pair<std::string, std::string>> headers_;
    bool head_done_ = false;
    std::deque<std::string> pieces_;
    std::size_t buffered_ = 0;
    bool body_done_ = false;
    // The page was handed the body's end (or its error): only then may the transfer go, since
    // the last piece of a finished body still comes before the end.
    bool end_told_ = false;
    std::optional<std::string> error_;
    std::optional<Resolver> head_waiter_;
    std::optional<Resolver> body_waiter_;
    std::chrono::steady_clock::time_point started_;  // set by `run` before the transfer begins
    bool answer_begun_ = false;                      // a byte of the answer's head or body arrived
    bool timed_out_ = false;                         // the first-byte deadline passed
    bool unread_ = false;  // the page left the body unread past its deadline
};

}  // namespace devodiz::framework::plugins
