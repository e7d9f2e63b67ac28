#include "uds/shell_agent_endpoint.hpp"

#include "server/runtime_dir.hpp"

namespace devodiz::uds {

AgentEndpoint shell_agent_endpoint() {
    return AgentEndpoint{server::agent_sock_path(), []() -> std::expected<void, std::string> {
                             // A directory that another user controls could hold a socket that is
                             // not the agent.
                             // Prepared once at start; checked again before every
                             // connection, since the directory may be replaced later.
                             auto trusted = server::ensure_runtime_dir();
                             if (trusted) {
                                 trusted = server::check_runtime_dir(server::runtime_dir_path());
                             }
                             if (!trusted) {
                                 return std::unexpected("the runtime directory " +
                                                        server::runtime_dir_path() +
                                                        " is not safe to use: " + trusted.error());
                             }
                             return {};
                         }};
}

}  // namespace devodiz::uds
