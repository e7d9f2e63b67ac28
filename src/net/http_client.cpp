#include "net/http_client.hpp"

#include "runtime/stall_watch.hpp"
#include "runtime/transfer_stall.hpp"
#include "runtime/work_limits.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace devodiz::net {

struct HttpClient::Handle {
    struct Cleanup {
        void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    };
    std::unique_ptr<CURL, Cleanup> curl;
};

namespace {

struct SlistCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

/// What the callbacks of one transfer share.
struct Transfer {
    const TransferSink& sink;
    std::optional<runtime::TransferStall> stall;  // set when the policy watches for stalls
    std::uint64_t received = 0;                   // bytes of heads and bodies so far
    bool stalled = false;
    bool stopped = false;
    std::optional<std::string> thrown;  // what a callback of the sink threw

    /// Runs one callback of the sink; an exception must not cross the library.
    template <typename Call>
    bool go_on(Call&& call) {
        try {
            if (call()) {
                return true;
            }
        } catch (const std::exception& e) {
            thrown = e.what();
        } catch (...) {
            thrown = "unknown error";
        }
        stopped = true;
        return false;
    }
};

extern "C" size_t on_header_line(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    transfer->received += line.size();
    if (transfer->sink.on_header_line &&
        !transfer->go_on([&] { return transfer->sink.on_header_line(line); })) {
        return 0;
    }
    return line.size();
}

extern "C" size_t on_body_piece(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view piece(data, size * count);
    transfer->received += piece.size();
    if (transfer->sink.on_body && !transfer->go_on([&] { return transfer->sink.on_body(piece); })) {
        return 0;
    }
    return piece.size();
}

extern "C" int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->sink.keep_going &&
        !transfer->go_on([&] { return transfer->sink.keep_going(); })) {
        return 1;
    }
    if (transfer->stall &&
        transfer->stall->stalled(transfer->received, runtime::TransferStall::Clock::now())) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

std::chrono::seconds stall_window(std::chrono::seconds wanted) {
    return std::max(wanted, std::chrono::seconds(1));
}

}  // namespace

std::string stall_reason(std::chrono::seconds window) {
    return "Operation too slow. Less than " + std::to_string(runtime::k_download_stall_rate) +
           " bytes/sec transferred the last " + std::to_string(window.count()) + " seconds";
}

void HttpClient::init_library() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::expected<HttpClient, std::string> HttpClient::create() {
    init_library();
    auto handle = std::make_unique<Handle>();
    handle->curl.reset(curl_easy_init());
    if (!handle->curl) {
        return std::unexpected(std::string(curl_easy_strerror(CURLE_FAILED_INIT)));
    }
    return HttpClient(std::move(handle));
}

HttpClient::HttpClient(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

TransferEnd HttpClient::perform(const HttpRequest& request, const TransferPolicy& policy,
                                const TransferSink& sink) {
    CURL* curl = handle_->curl.get();
    curl_easy_reset(curl);
    std::array<char, CURL_ERROR_SIZE> error{};
    Transfer transfer{.sink = sink};
    const auto window = stall_window(policy.stall_time.value_or(std::chrono::seconds(1)));
    if (policy.stall_time) {
        transfer.stall.emplace(
            window, static_cast<std::uint64_t>(runtime::k_download_stall_rate * window.count()),
            runtime::TransferStall::Clock::now());
    }
    std::unique_ptr<curl_slist, SlistCleanup> headers;
    for (const auto& line : request.header_lines) {
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, policy.protocols.c_str());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, policy.protocols.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, policy.max_redirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, policy.max_redirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (policy.ca_file) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, policy.ca_file->c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (policy.connect_timeout.count() > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(policy.connect_timeout.count()));
    }
    if (policy.fail_on_error_status) {
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    }
    if (policy.decode_content) {
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    }
    if (request.method) {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method->c_str());
    }
    if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    if (request.body) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body->size()));
    }
    if (headers) {
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }
    if (request.user_agent) {
        curl_easy_setopt(curl, CURLOPT_USERAGENT, request.user_agent->c_str());
    }
    if (policy.stall_time) {
        runtime::watch_for_stalls(curl, on_progress, &transfer);
    } else {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    }
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error.data());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header_line);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body_piece);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // The request's own strings may go once it has been performed.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    TransferEnd end{
        .ok = code == CURLE_OK,
        .stalled = transfer.stalled,
        .stopped = transfer.stopped,
        .code_text = curl_easy_strerror(code),
    };
    end.reason = transfer.thrown    ? *transfer.thrown
                 : transfer.stalled ? stall_reason(window)
                 : error[0] != '\0' ? std::string(error.data())
                                    : end.code_text;
    return end;
}

long HttpClient::status() const {
    long status = 0;
    curl_easy_getinfo(handle_->curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string HttpClient::effective_url() const {
    char* url = nullptr;
    curl_easy_getinfo(handle_->curl.get(), CURLINFO_EFFECTIVE_URL, &url);
    return url ? url : "";
}

std::optional<std::uint64_t> HttpClient::content_length() const {
    curl_off_t length = -1;
    curl_easy_getinfo(handle_->curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt;
}

}  // namespace devodiz::net
