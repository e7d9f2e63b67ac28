// The shell API server built with the HTTP libraries' assertions on, behind a stand-in service
// that answers every routed command with what it received: {"args":…,"command":…}. The test
// build compiles those assertions out, so only this server shows a broken precondition of the
// parser. Serves on the socket path given as its one argument until SIGINT or SIGTERM.

#include "server/api_service.hpp"
#include "server/routes.hpp"
#include "server/uds_server.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace asio = boost::asio;
using namespace devodiz;

namespace {

asio::awaitable<server::CommandOutcome> echo(std::string_view command, nlohmann::json args) {
    const nlohmann::json answer = {{"args", std::move(args)}, {"command", command}};
    co_return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: checked_http_server SOCKET_PATH\n");
        return 2;
    }
    asio::io_context io;
    auto service = std::make_shared<server::ApiService>();
    service->find_route = server::route_command;
    service->run_command = echo;
    server::start_uds_server(io, argv[1], std::move(service));

    asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&io](const boost::system::error_code&, int) { io.stop(); });
    std::vector<std::jthread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&io] { io.run(); });
    }
    io.run();
    return 0;
}
