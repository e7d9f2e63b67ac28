#include "commands/maps/https_client.hpp"

#include "runtime/stall_watch.hpp"
#include "runtime/transfer_stall.hpp"
#include "runtime/work_limits.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace devodiz::commands::maps {
namespace {

/// What the callbacks of one transfer share.
struct Transfer {
    CURL* handle = nullptr;  // borrowed from the client
    const std::function<HeadStep(long)>* on_head = nullptr;
    const std::function<std::optional<std::string>(std::string_view)>* on_body = nullptr;
    bool head_done = false;
    bool location_seen = false;
    bool stopped = false;  // the head callback chose not to read the body
    long status = 0;
    std::optional<std::string> body_error;
    std::uint64_t received = 0;  // bytes of heads and bodies so far
    runtime::TransferStall stall;
    std::optional<std::string> stall_error;  // set when the stall watch ended the transfer
};

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

/// The stall time; test builds may shorten it (DEVODIZ_TEST_DOWNLOAD_STALL_SECONDS) to keep
/// their waits short.
long stall_time_seconds() {
#ifdef DEVODIZ_TEST_BUILD
    if (const char* value = std::getenv("DEVODIZ_TEST_DOWNLOAD_STALL_SECONDS"); value && *value) {
        return std::max(1L, std::strtol(value, nullptr, 10));
    }
#endif
    return static_cast<long>(runtime::k_download_stall_time.count());
}

extern "C" size_t on_header_line(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    transfer->received += line.size();
    if (starts_with_ignoring_case(line, "http/")) {
        transfer->location_seen = false;  // a new answer (after a redirect or a 100)
        return line.size();
    }
    if (starts_with_ignoring_case(line, "location:")) {
        transfer->location_seen = true;
    }
    if (line != "\r\n" && line != "\n") {
        return line.size();
    }
    long status = 0;
    curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
    // Interim answers and redirects that the library follows are not the answer.
    if (status < 200 || (status >= 300 && status < 400 && transfer->location_seen)) {
        return line.size();
    }
    transfer->head_done = true;
    transfer->status = status;
    try {
        if ((*transfer->on_head)(status) == HeadStep::Stop) {
            transfer->stopped = true;
            return 0;  // ends the transfer here
        }
    } catch (const std::exception& e) {
        transfer->body_error = e.what();
        return 0;
    }
    return line.size();
}

extern "C" size_t on_body_piece(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view piece(data, size * count);
    transfer->received += piece.size();
    try {
        if (auto refused = (*transfer->on_body)(piece)) {
            transfer->body_error = std::move(*refused);
            return 0;
        }
    } catch (const std::exception& e) {
        transfer->body_error = e.what();
        return 0;
    }
    return piece.size();
}

/// Called by the library at least once a second while the transfer runs, also when nothing
/// arrives: ends a transfer that has stalled.
extern "C" int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (!transfer->stall.stalled(transfer->received, runtime::TransferStall::Clock::now())) {
        return 0;
    }
    transfer->stall_error =
        "Operation too slow. Less than " + std::to_string(runtime::k_download_stall_rate) +
        " bytes/sec transferred the last " + std::to_string(stall_time_seconds()) + " seconds";
    return 1;
}

void init_library_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::expected<HttpsClient, std::string> HttpsClient::create(std::optional<std::string> ca_bundle) {
    init_library_once();
    std::unique_ptr<CURL, Cleanup> handle(curl_easy_init());
    if (!handle) {
        return std::unexpected(std::string(curl_easy_strerror(CURLE_FAILED_INIT)));
    }
    return HttpsClient(std::move(handle), std::move(ca_bundle));
}

std::expected<HttpAnswer, std::string> HttpsClient::get(
    const std::string& url, const std::string& user_agent,
    const std::function<HeadStep(long)>& on_head,
    const std::function<std::optional<std::string>(std::string_view)>& on_body) {
    CURL* curl = handle_.get();
    curl_easy_reset(curl);
    std::array<char, CURL_ERROR_SIZE> error{};
    const long stall_seconds = stall_time_seconds();
    Transfer transfer{
        .handle = curl,
        .on_head = &on_head,
        .on_body = &on_body,
        .stall = runtime::TransferStall(
            std::chrono::seconds(stall_seconds),
            static_cast<std::uint64_t>(runtime::k_download_stall_rate * stall_seconds),
            runtime::TransferStall::Clock::now()),
    };

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, k_connect_timeout_ms);
    runtime::watch_for_stalls(curl, on_progress, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error.data());
    if (ca_bundle_) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca_bundle_->c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header_line);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body_piece);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    if (transfer.stopped) {
        return HttpAnswer{.status = transfer.status};
    }
    const std::string library_text = transfer.stall_error ? *transfer.stall_error
                                     : error[0] != '\0'   ? std::string(error.data())
                                                          : std::string(curl_easy_strerror(code));
    if (!transfer.head_done) {
        return std::unexpected(transfer.body_error.value_or(library_text));
    }
    HttpAnswer answer{.status = transfer.status, .body_error = std::move(transfer.body_error)};
    if (code != CURLE_OK && !answer.body_error) {
        answer.body_error = library_text;
    }
    return answer;
}

std::string_view reason_phrase(long status) {
    switch (status) {
        case 100:
            return "Continue";
        case 101:
            return "Switching Protocols";
        case 102:
            return "Processing";
        case 103:
            return "Early Hints";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 203:
            return "Non Authoritative Information";
        case 204:
            return "No Content";
        case 205:
            return "Reset Content";
        case 206:
            return "Partial Content";
        case 207:
            return "Multi-Status";
        case 208:
            return "Already Reported";
        case 226:
            return "IM Used";
        case 300:
            return "Multiple Choices";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 305:
            return "Use Proxy";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 407:
            return "Proxy Authentication Required";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Range Not Satisfiable";
        case 417:
            return "Expectation Failed";
        case 418:
            return "I'm a teapot";
        case 421:
            return "Misdirected Request";
        case 422:
            return "Unprocessable Entity";
        case 423:
            return "Locked";
        case 424:
            return "Failed Dependency";
        case 425:
            return "Too Early";
        case 426:
            return "Upgrade Required";
        case 428:
            return "Precondition Required";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 451:
            return "Unavailable For Legal Reasons";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        case 506:
            return "Variant Also Negotiates";
        case 507:
            return "Insufficient Storage";
        case 508:
            return "Loop Detected";
        case 510:
            return "Not Extended";
        case 511:
            return "Network Authentication Required";
        default:
            return "<unknown status code>";
    }
}

}  // namespace devodiz::commands::maps
