#pragma once

#include <curl/curl.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::commands::maps {

/// How a GET ended once its answer's head had arrived.
struct HttpAnswer {
    long status = 0;
    std::optional<std::string> body_error;  // the body broke off, or the sink refused a piece
};

/// What the caller wants to do with an answer once its status is known.
enum class HeadStep { Read, Stop };

/// One libcurl handle for the requests of one download, HTTPS only, following redirects, with a
/// connect time-out, stall detection and TCP keep-alive, and no limit on a request's duration.
/// Blocking: run it on the downloads lane.
class HttpsClient {
  public:
    /// Time allowed for establishing each connection.
    static constexpr long k_connect_timeout_ms = 15000;

    /// `ca_bundle`, when given, replaces the system's trusted roots. Fails with the library's
    /// text when no handle can be made.
    static std::expected<HttpsClient, std::string> create(std::optional<std::string> ca_bundle);

    /// GETs `url` with the header "User-Agent: <user_agent>". `on_head` sees the status and may
    /// stop before the body; `on_body` gets each piece as it arrives and fails the transfer by
    /// returning an error text. Fails, with the library's text (never the URL), when no answer
    /// arrives.
    std::expected<HttpAnswer, std::string> get(
        const std::string& url, const std::string& user_agent,
        const std::function<HeadStep(long status)>& on_head,
        const std::function<std::optional<std::string>(std::string_view piece)>& on_body);

  private:
    struct Cleanup {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };
    HttpsClient(std::unique_ptr<CURL, Cleanup> handle, std::optional<std::string> ca_bundle)
        : handle_(std::move(handle)), ca_bundle_(std::move(ca_bundle)) {}

    std::unique_ptr<CURL, Cleanup> handle_;
    std::optional<std::string> ca_bundle_;
};

/// The standard reason phrase of an HTTP status ("Not Found"), or "<unknown status code>".
std::string_view reason_phrase(long status);

}  // namespace devodiz::commands::maps
