#pragma once

#include "server/http_limits.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::server {

/// What a command gives back: the record as the shell API writes it (compact, keys sorted), or
/// the command's error text.
using CommandOutcome = std::expected<std::string, std::string>;

/// The command routed at exactly this path, or nothing. The view must outlive the server.
using RouteLookup = std::function<std::optional<std::string_view>(std::string_view path)>;

/// Runs the command `command` with `args` to its end. Blocking work inside a command goes to a
/// pool of its own; the command itself only awaits, so it never holds a runtime thread.
using CommandRunner = std::function<boost::asio::awaitable<CommandOutcome>(std::string_view command,
                                                                           nlohmann::json args)>;

/// What the server serves: the routes and the commands behind them, and how long a started
/// request may take to arrive whole (a test may shorten it; a minute would make it slow). The
/// shell builds it from the route table and the device commands; tests build it from fakes.
/// Shared read-only by every connection.
struct ApiService {
    RouteLookup find_route;
    CommandRunner run_command;
    std::chrono::steady_clock::duration request_stall_timeout = k_request_stall_timeout;
};

}  // namespace devodiz::server
