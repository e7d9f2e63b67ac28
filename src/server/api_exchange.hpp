#pragma once

#include <boost/asio/awaitable.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::server {

/// Reads the whole request body. Nothing when it cannot be read whole: the client broke off,
/// the chunked framing is malformed, the body is over `k_max_body_bytes`, or the stream was
/// reset. Called at most once.
using BodyReader = std::function<boost::asio::awaitable<std::optional<std::string>>()>;

/// One request as the protocol layer hands it over: the rest of the request (headers, version)
/// does not matter to the shell API. The views stay valid until the answer is returned.
struct ApiRequest {
    std::string_view method;
    std::string_view target;  // as sent: path with its query, nothing decoded
    BodyReader read_body;
};

/// The answer; the protocol layer adds the body's length (and on HTTP/1 the date).
struct ApiResponse {
    unsigned status = 200;
    bool json = false;  // Content-Type "application/json"; no Content-Type at all otherwise
    std::string body;
};

}  // namespace devodiz::server
