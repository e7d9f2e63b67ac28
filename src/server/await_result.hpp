#pragma once

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace devodiz::server {

/// Awaits an operation and hands back its error beside its result instead of throwing: a failed
/// read or write on one connection is that connection's outcome, never an exception in the loop.
inline constexpr auto k_await = boost::asio::as_tuple(boost::asio::use_awaitable);

}  // namespace devodiz::server
