#pragma once

#include "net/http_client.hpp"

#include <chrono>
#include <expected>
#include <functional>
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

/// The maps' requests, one after another over one client (the download may reuse the geocoder's
/// connection): HTTPS only, also after a redirect, up to 10 redirects, a connect time-out, the
/// stall watch and no limit on a request's duration. Blocking: run it on the downloads lane.
class MapsFetch {
  public:
    /// Time allowed for establishing each connection.
    static constexpr std::chrono::milliseconds k_connect_timeout{15000};
    /// Redirects followed at the most.
    static constexpr long k_max_redirects = 10;

    /// `ca_bundle`, when given, replaces the system's trusted roots; `stall_time`, when given,
    /// the downloads' stall time (a test's shorter one). Fails with the library's text when no
    /// client can be made.
    static std::expected<MapsFetch, std::string> create(
        std::optional<std::string> ca_bundle,
        std::optional<std::chrono::seconds> stall_time = std::nullopt);

    /// GETs `url` with the header "User-Agent: <user_agent>". `on_head` sees the status and may
    /// stop before the body; `on_body` gets each piece as it arrives and fails the transfer by
    /// returning an error text. Fails, with the library's text (never the URL), when no answer
    /// arrives.
    std::expected<HttpAnswer, std::string> get(
        const std::string& url, const std::string& user_agent,
        const std::function<HeadStep(long status)>& on_head,
        const std::function<std::optional<std::string>(std::string_view piece)>& on_body);

  private:
    MapsFetch(net::HttpClient client, net::TransferPolicy policy)
        : client_(std::move(client)), policy_(std::move(policy)) {}

    net::HttpClient client_;
    net::TransferPolicy policy_;
};

/// The standard reason phrase of an HTTP status ("Not Found"), or "<unknown status code>".
std::string_view reason_phrase(long status);

}  // namespace devodiz::commands::maps
