#include "agent_client/shell_agent_endpoint.hpp"

#include "runtime/runtime_dir.hpp"

namespace devodiz::agent_client {

AgentEndpoint shell_agent_endpoint() {
    return AgentEndpoint{runtime::agent_sock_path(), []() -> std::expected<void, std::string> {
                             // A directory that another user controls could hold a socket that is
                             // not the agent.
                             // Prepared once at start; checked again before every
                             // connection, since the directory may be replaced later.
                             auto trusted = runtime::ensure_runtime_dir();
                             if (trusted) {
                                 trusted = runtime::check_runtime_dir(runtime::runtime_dir_path());
                             }
                             if (!trusted) {
                                 return std::unexpected("the runtime directory " +
                                                        runtime::runtime_dir_path() +
                                                        " is not safe to use: " + trusted.error());
                             }
                             return {};
                         }};
}

}  // namespace devodiz::agent_client
