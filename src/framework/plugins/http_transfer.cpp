#include "framework/plugins/http_transfer.hpp"

#include "framework/plugins/plugin_args.hpp"
#include "net/http_client.hpp"
#include "runtime/work_limits.hpp"
#include "text/white_space.hpp"

#include <algorithm>
#include <memory>

namespace devodiz::framework::plugins {
namespace {

using nlohmann::json;

/// A head line, name or value without its spaces and line end.
std::string trim(std::string_view s) {
    return std::string(text::trim_chars(s, " \r\n"));
}

}  // namespace

std::string HttpTransfer::final_url(const net::HttpClient& client) const {
    std::string url = client.effective_url();
    return url.empty() ? request_.url : url;
}

std::chrono::milliseconds HttpTransfer::first_byte_deadline() const {
    // A caller that allows a longer connect gets at least that long.
    return std::max<std::chrono::milliseconds>(
        runtime::k_http_first_byte_deadline,
        std::chrono::milliseconds(request_.connect_timeout_ms));
}

bool HttpTransfer::on_header_line(std::string_view line) {
    if (cancelled()) {
        return false;
    }
    std::lock_guard lock(mutex_);
    answer_begun_ = true;
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or a 100 Continue): start its head afresh.
        headers_.clear();
        const auto sp = line.find(' ');
        const auto sp2 = sp == std::string_view::npos ? sp : line.find(' ', sp + 1);
        status_text_ = sp2 == std::string_view::npos ? "" : trim(line.substr(sp2 + 1));
        return true;
    }
    const std::string text = trim(line);
    if (text.empty()) {
        return true;  // end of one head; the body callback or the end marks the real one
    }
    if (const auto colon = text.find(':'); colon != std::string::npos) {
        headers_.emplace_back(trim(std::string_view(text).substr(0, colon)),
                              trim(std::string_view(text).substr(colon + 1)));
    }
    return true;
}

bool HttpTransfer::past_first_byte_deadline() {
    std::lock_guard lock(mutex_);
    if (answer_begun_ || std::chrono::steady_clock::now() - started_ < first_byte_deadline()) {
        return false;
    }
    timed_out_ = true;
    return true;
}

bool HttpTransfer::on_body(std::string_view bytes) {
    std::unique_lock lock(mutex_);
    answer_begun_ = true;
    // A page that stopped reading must not hold the transfer (and its thread) for ever.
    if (!drained_.wait_for(lock, runtime::k_http_unread_body_deadline,
                           [&] { return buffered_ < k_max_buffered || cancelled(); })) {
        unread_ = true;
        return false;
    }
    if (cancelled()) {
        return false;
    }
    if (!head_done_) {
        // The first body byte comes after the last head: its status and URL are final.
        status_ = client_->status();
        final_url_ = final_url(*client_);
        head_ready_locked();
    }
    pieces_.emplace_back(bytes);
    buffered_ += bytes.size();
    settle_body_locked();
    return true;
}

void HttpTransfer::head_ready_locked() {
    head_done_ = true;
    if (head_waiter_) {
        json headers = json::array();
        for (const auto& [k, v] : headers_) {
            headers.push_back({k, v});
        }
        head_waiter_->resolve(json{{"status", status_},
                                   {"statusText", status_text_},
                                   {"url", final_url_},
                                   {"headers", headers}});
        head_waiter_.reset();
    }
}

void HttpTransfer::settle_body_locked() {
    if (!body_waiter_) {
        return;
    }
    if (error_) {
        body_waiter_->reject(*error_);
        end_told_ = true;
    } else if (!pieces_.empty()) {
        std::string piece = std::move(pieces_.front());
        pieces_.pop_front();
        buffered_ -= piece.size();
        drained_.notify_all();
        body_waiter_->resolve(json{{"data", base64_encode(piece)}, {"done", false}});
    } else if (body_done_) {
        body_waiter_->resolve(json{{"data", ""}, {"done", true}});
        end_told_ = true;
    } else {
        return;
    }
    body_waiter_.reset();
}

void HttpTransfer::fail(std::string error) {
    std::lock_guard lock(mutex_);
    error_ = std::move(error);
    if (head_waiter_) {
        head_waiter_->reject(*error_);
        head_waiter_.reset();
    }
    settle_body_locked();
}

void HttpTransfer::run() {
    auto client = net::HttpClient::create();
    if (!client) {
        fail("the HTTP client could not be started");
        return;
    }
    net::HttpRequest request{.url = request_.url, .method = request_.method, .body = request_.body};
    for (const auto& [k, v] : request_.headers) {
        request.header_lines.push_back(v.empty() ? k + ";" : k + ": " + v);
    }
    // Web addresses only, also after redirects; certificates are always verified.
    const net::TransferPolicy policy{
        .protocols = "http,https",
        .max_redirects = request_.max_redirections,
        .connect_timeout = std::chrono::milliseconds(request_.connect_timeout_ms),
        .decode_content = true,
    };
    const net::TransferSink sink{
        .on_header_line = [this](std::string_view line) { return on_header_line(line); },
        .on_body = [this](std::string_view bytes) { return on_body(bytes); },
        .keep_going = [this] { return !cancelled() && !past_first_byte_deadline(); },
    };

    client_ = &*client;
    started_ = std::chrono::steady_clock::now();
    const net::TransferEnd end = client->perform(request, policy, sink);
    client_ = nullptr;
    if (cancelled()) {
        fail("the request was cancelled");
        return;
    }
    if (timed_out_) {
        fail("the request timed out: no answer began within " +
             std::to_string(first_byte_deadline().count()) + " ms");
        return;
    }
    if (unread_) {
        fail("the request was dropped: its body was not read for " +
             std::to_string(runtime::k_http_unread_body_deadline.count()) + " s");
        return;
    }
    if (!end.ok) {
        fail("the request failed: " + end.code_text);
        return;
    }
    std::lock_guard lock(mutex_);
    status_ = client->status();
    final_url_ = final_url(*client);
    if (!head_done_) {
        head_ready_locked();
    }
    body_done_ = true;
    settle_body_locked();
}

void HttpTransfer::await_head(Resolver resolver) {
    std::lock_guard lock(mutex_);
    if (error_) {
        resolver.reject(*error_);
        return;
    }
    head_waiter_ = std::move(resolver);
    if (head_done_) {
        head_ready_locked();
    }
}

void HttpTransfer::await_body(Resolver resolver) {
    std::lock_guard lock(mutex_);
    if (body_waiter_) {
        body_waiter_->reject("another read of this body took its place");
    }
    body_waiter_ = std::move(resolver);
    settle_body_locked();
}

void HttpTransfer::cancel() {
    cancelled_ = true;
    drained_.notify_all();
    fail("the request was cancelled");
}

bool HttpTransfer::finished() const {
    std::lock_guard lock(mutex_);
    return end_told_;
}

}  // namespace devodiz::framework::plugins
