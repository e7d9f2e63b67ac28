#pragma once

#include "server/api_exchange.hpp"
#include "server/api_service.hpp"

#include <boost/asio/awaitable.hpp>

namespace devodiz::server {

/// Turns one request into one command run and its answer, in this order: a method other than
/// POST is refused with 405 before the body is read; a body that cannot be read whole gives 400;
/// the body becomes `args` (unparsable: an empty object); a path without a route gives 404; the
/// routed command runs to its end within the caller's task and its record is answered with 200,
/// its error text with 500 {"message":…,"success":false}. Never fails; nothing is logged.
boost::asio::awaitable<ApiResponse> handle_request(const ApiService& service, ApiRequest request);

}  // namespace devodiz::server
