#include "framework/updater/https_download.hpp"

#include "runtime/stall_watch.hpp"
#include "runtime/transfer_stall.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace devodiz::framework::updater {
namespace {

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

constexpr long k_connect_timeout_s = 20;

struct Transfer {
    CURL* curl;
    const DownloadOptions& options;
    runtime::TransferStall stall;
    std::string body;
    bool started = false;
    bool too_large = false;
    bool stalled = false;

    void start() {
        if (started) {
            return;
        }
        started = true;
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (options.on_start) {
            options.on_start(length >= 0 ? std::optional<std::uint64_t>(length) : std::nullopt);
        }
    }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    t.start();
    if (t.body.size() + n > t.options.max_bytes) {
        t.too_large = true;
        return 0;  // ends the transfer
    }
    t.body.append(data, n);
    if (t.options.on_chunk) {
        t.options.on_chunk(n);
    }
    return n;
}

/// The transfer's stall watch (`runtime::watch_for_stalls`): ends a transfer that has stalled.
int on_progress(void* self, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(self);
    const auto total = received > 0 ? static_cast<std::uint64_t>(received) : 0;
    if (!t.stall.stalled(total, runtime::TransferStall::Clock::now())) {
        return 0;
    }
    t.stalled = true;
    return 1;
}

}  // namespace

std::expected<std::string, std::string> download_https(const std::string& url,
                                                       const DownloadOptions& options) {
    std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
    if (!handle) {
        return std::unexpected("the download could not be prepared");
    }
    CURL* c = handle.get();
    const auto window = std::max(options.stall_time, std::chrono::seconds(1));
    Transfer transfer{
        .curl = c,
        .options = options,
        .stall = runtime::TransferStall(
            window, static_cast<std::uint64_t>(runtime::k_download_stall_rate * window.count()),
            runtime::TransferStall::Clock::now()),
    };
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.ca_file.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
    }
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, k_connect_timeout_s);
    runtime::watch_for_stalls(c, on_progress, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    const CURLcode result = curl_easy_perform(c);
    if (transfer.too_large) {
        return std::unexpected("the download from " + url + " is larger than " +
                               std::to_string(options.max_bytes) + " bytes");
    }
    if (transfer.stalled) {
        return std::unexpected(
            "the download from " + url + " failed: Operation too slow. Less than " +
            std::to_string(runtime::k_download_stall_rate) + " bytes/sec transferred the last " +
            std::to_string(window.count()) + " seconds");
    }
    if (result != CURLE_OK) {
        std::string reason = error[0] != '\0' ? error : curl_easy_strerror(result);
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
            reason.pop_back();
        }
        return std::unexpected("the download from " + url + " failed: " + reason);
    }
    transfer.start();  // an empty body still announces its length
    return std::move(transfer.body);
}

}  // namespace devodiz::framework::updater
