// devodiz-agent: a small, deterministic stand-in for the agent program. It answers what the
// shell and the interface rely on, with no language model behind it.
#include "agent_context.hpp"
#include "agent_options.hpp"
#include "event_hub.hpp"
#include "http_server.hpp"
#include "runtime/runtime_dir.hpp"
#include "settings_store.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace devodiz;

// True when some process accepts connections on `path` already.
bool someone_listens_on(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool listening =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listening;
}

std::string state_file_path(const agent::AgentOptions& options) {
    if (options.state_file) {
        return *options.state_file;
    }
    if (const char* env = std::getenv("DEVODIZ_AGENT_STATE"); env && *env) {
        return env;
    }
    return runtime::runtime_dir_path() + "/agent-state.json";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "devodiz-agent: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the shell copies our output line by line
    auto options = agent::parse_agent_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "devodiz-agent: %s\n%s", options.error().c_str(),
                     agent::k_agent_usage);
        return 2;
    }
    if (options->help) {
        std::fputs(agent::k_agent_usage, stdout);
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);

    if (auto prepared = runtime::prepare_runtime_dir(runtime::runtime_dir_path()); !prepared) {
        return fail("refusing the runtime directory " + runtime::runtime_dir_path() + ": " +
                    prepared.error());
    }
    const std::string& socket_path = runtime::agent_sock_path();
    if (someone_listens_on(socket_path)) {
        return fail("another agent already serves " + socket_path);
    }
    runtime::remove_stale_socket(socket_path);

    boost::asio::io_context io(1);
    agent::SettingsStore settings(state_file_path(*options));
    if (!settings.load_error().empty()) {
        std::fprintf(stderr, "devodiz-agent: %s; starting with no settings.\n",
                     settings.load_error().c_str());
    }
    agent::EventHub hub(io.get_executor(), options->heartbeat);
    agent::AgentContext context{hub, settings, std::nullopt, {}};
    if (options->test_controls) {
        context.test.emplace();
    }

    if (auto ok = agent::serve_unix(io, context, socket_path); !ok) {
        return fail(ok.error());
    }
    std::printf("devodiz-agent: serving on %s\n", socket_path.c_str());
    if (options->tcp) {
        auto port = agent::serve_tcp(io, context, *options->tcp);
        if (!port) {
            ::unlink(socket_path.c_str());
            return fail(port.error());
        }
        // The port bound, not the one asked for: with port 0 the harness learns it here.
        const std::string& asked = *options->tcp;
        std::printf("devodiz-agent: serving on http://%s:%u\n",
                    asked.substr(0, asked.rfind(':')).c_str(), static_cast<unsigned>(*port));
    }
    hub.start_heartbeat();

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code&, int) { io.stop(); });
    io.run();
    ::unlink(socket_path.c_str());
    return 0;
}
