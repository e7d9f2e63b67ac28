#include "server/spawn_server.hpp"

#include "runtime/runtime.hpp"
#include "server/device_command_runner.hpp"
#include "server/routes.hpp"
#include "server/shell_api.hpp"

namespace devodiz::server {

void spawn_server(framework::AppHandle app,
                  std::optional<std::chrono::steady_clock::duration> request_stall_timeout) {
    auto service = std::make_shared<ApiService>();
    if (request_stall_timeout) {
        service->request_stall_timeout = *request_stall_timeout;
    }
    service->find_route = route_command;
    service->run_command = api_command_runner(app, device_runner(app));
    // Each connection's read, route, command and answer stay on one loop thread; only work that
    // waits (a bus call, a timer) leaves it.
    start_shell_api(app.runtime().io(), std::move(service),
                    [app] { return app.runtime().connection_executor(); });
}

}  // namespace devodiz::server
