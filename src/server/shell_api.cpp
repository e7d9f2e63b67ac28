#include "server/shell_api.hpp"

#include "runtime/runtime_dir.hpp"
#include "server/uds_server.hpp"

namespace devodiz::server {

void start_shell_api(boost::asio::io_context& io, std::shared_ptr<const ApiService> service,
                     ConnectionExecutors connection_executors) {
    if (!runtime::ensure_runtime_dir()) {
        return;
    }
    runtime::remove_stale_socket(runtime::shell_sock_path());
    start_uds_server(io, runtime::shell_sock_path(), std::move(service),
                     std::move(connection_executors));
}

}  // namespace devodiz::server
