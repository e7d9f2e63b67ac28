#include "commands/network/connectivity_probe.hpp"

#include "runtime/runtime.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace devodiz::commands::network {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

constexpr const char* k_probe_host = "cloudflare.com";  // well known, answers on 443 worldwide
constexpr auto k_connect_limit = 5s;

using Strand = asio::strand<asio::any_io_executor>;
using Endpoints = std::optional<tcp::resolver::results_type>;

Endpoints resolve(asio::io_context& io, const std::string& host, const std::string& port) {
    tcp::resolver resolver(io);
    boost::system::error_code error;
    auto results = resolver.resolve(host, port, error);
    if (error) {
        return std::nullopt;
    }
    return results;
}

/// One bounded connect: the attempt and the limit's timer share a strand, so whichever ends
/// first settles it without a lock.
struct ConnectAttempt {
    explicit ConnectAttempt(const Strand& strand) : limit(strand), socket(strand) {}
    asio::steady_timer limit;
    tcp::socket socket;
    bool finished = false;
    bool connected = false;
    bool expired = false;
};

asio::awaitable<void> attempt(std::shared_ptr<ConnectAttempt> state, runtime::Runtime& runtime,
                              ProbeTarget target) {
    // A lookup stuck past the limit keeps its pool thread until the resolver returns; the
    // attempt then sees the limit expired and stops. (References only in the lambda: g++ 12
    // destroys the by-value captures of a lambda handed to a coroutine twice.)
    Endpoints endpoints = co_await runtime.spawn_blocking(
        [&runtime, &target] { return resolve(runtime.io(), target.host, target.connect_port); });
    if (endpoints && !state->expired) {
        auto [error, endpoint] = co_await asio::async_connect(state->socket, *endpoints,
                                                              asio::as_tuple(asio::use_awaitable));
        (void)endpoint;
        state->connected = !error && !state->expired;
        boost::system::error_code ignored;
        state->socket.close(ignored);
    }
    state->finished = true;
    state->limit.cancel();
}

asio::awaitable<bool> connect_within_limit(runtime::Runtime& runtime, const Strand& strand,
                                           ProbeTarget target) {
    auto state = std::make_shared<ConnectAttempt>(strand);
    state->limit.expires_after(k_connect_limit);
    asio::co_spawn(strand, attempt(state, runtime, std::move(target)), asio::detached);
    (void)co_await state->limit.async_wait(asio::as_tuple(asio::use_awaitable));
    if (!state->finished) {
        state->expired = true;
        boost::system::error_code ignored;
        state->socket.close(ignored);  // ends a connect in progress
        co_return false;
    }
    co_return state->connected;
}

asio::awaitable<ProbeResult> probe_on_strand(runtime::Runtime& runtime, Strand strand,
                                             ProbeTarget target) {
    ProbeResult result;
    const auto start = std::chrono::steady_clock::now();
    Endpoints found = co_await runtime.spawn_blocking(
        [&runtime, &target] { return resolve(runtime.io(), target.host, target.lookup_port); });
    result.dns_ok = found.has_value();
    result.dns_ms =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
    result.ping_ok = co_await connect_within_limit(runtime, strand, std::move(target));
    co_return result;
}

}  // namespace

ProbeTarget connection_probe_target(const DeviceSeams& seams) {
    ProbeTarget target{k_probe_host, "80", "443"};
    if (!seams.probe_host.empty()) {
        target.host = seams.probe_host;
    }
    if (!seams.probe_port.empty()) {
        target.connect_port = seams.probe_port;
    }
    return target;
}

asio::awaitable<ProbeResult> probe_connectivity(runtime::Runtime& runtime, ProbeTarget target) {
    const Strand strand(runtime.executor());
    co_return co_await asio::co_spawn(strand, probe_on_strand(runtime, strand, std::move(target)),
                                      asio::use_awaitable);
}

}  // namespace devodiz::commands::network
