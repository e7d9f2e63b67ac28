#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>

namespace devodiz::agent {

struct AgentOptions {
    std::optional<std::string> tcp;  // HOST:PORT to serve besides the Unix socket
    bool test_controls = false;      // offer the /_test/ control API
    std::optional<std::string> state_file;
    std::chrono::milliseconds heartbeat{15000};
    bool help = false;
};

/// Reads the command line; an unknown or incomplete option is an error naming it.
std::expected<AgentOptions, std::string> parse_agent_options(int argc, char** argv);

extern const char* const k_agent_usage;

}  // namespace devodiz::agent
