#include "agent_options.hpp"

#include <charconv>
#include <string_view>

namespace devodiz::agent {

const char* const k_agent_usage =
    "usage: devodiz-agent [--tcp HOST:PORT] [--test] [--state FILE] [--heartbeat-ms N]\n"
    "  Serves the agent API on tarni.sock in the runtime directory.\n"
    "  --tcp HOST:PORT   also serve on a loopback TCP address (for the interface in a browser);\n"
    "                    port 0 takes a free one, printed as \"serving on http://HOST:PORT\"\n"
    "  --test            offer the test control API under /_test/\n"
    "  --state FILE      settings file (default: $DEVODIZ_AGENT_STATE, else agent-state.json\n"
    "                    in the runtime directory)\n"
    "  --heartbeat-ms N  keep-alive period of the event stream (default 15000)\n";

std::expected<AgentOptions, std::string> parse_agent_options(int argc, char** argv) {
    AgentOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::expected<std::string, std::string> {
            if (i + 1 >= argc) {
                return std::unexpected(std::string(arg) + " needs a value");
            }
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--test") {
            options.test_controls = true;
        } else if (arg == "--tcp" || arg == "--state" || arg == "--heartbeat-ms") {
            auto v = value();
            if (!v) {
                return std::unexpected(v.error());
            }
            if (arg == "--tcp") {
                options.tcp = *v;
            } else if (arg == "--state") {
                options.state_file = *v;
            } else {
                unsigned ms = 0;
                auto [end, error] = std::from_chars(v->data(), v->data() + v->size(), ms);
                if (error != std::errc{} || end != v->data() + v->size() || ms == 0) {
                    return std::unexpected("--heartbeat-ms takes a positive number of ms");
                }
                options.heartbeat = std::chrono::milliseconds(ms);
            }
        } else {
            return std::unexpected("unknown option " + std::string(arg));
        }
    }
    return options;
}

}  // namespace devodiz::agent
