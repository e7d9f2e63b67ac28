#pragma once

// The stand-in agent started for one test, with its test control API.

#include "agent_client/agent_endpoint.hpp"
#include "agent_client/event_stream_loop.hpp"
#include "agent_client/forwarding.hpp"
#include "test_support.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace devodiz::test {

class StandInAgent {
  public:
    /// Starts the agent with its runtime directory inside `dir` and waits for its socket.
    explicit StandInAgent(const TempDir& dir)
        : socket_path_((dir.path() / "tarni" / "tarni.sock").string()),
          process_({DEVODIZ_AGENT_BIN, "--test", "--heartbeat-ms", "100"},
                   {"XDG_RUNTIME_DIR=" + dir.path().string(),
                    "DEVODIZ_AGENT_STATE=" + (dir.path() / "agent-state.json").string()}) {
        if (!wait_until([&] { return socket_accepts(socket_path_); })) {
            throw std::runtime_error("the stand-in agent did not open its socket");
        }
    }

    agent_client::AgentEndpoint endpoint() const { return {socket_path_, {}}; }

    /// Calls the agent and returns the parsed {"__status","__body"} answer.
    nlohmann::json call(IoThreads& io, const std::string& method, const std::string& target,
                        std::optional<std::string> body = std::nullopt) {
        auto answer =
            io.run(agent_client::forward_request(agent_, method, target, std::move(body)));
        if (!answer) {
            throw std::runtime_error("the stand-in agent did not answer: " + answer.error());
        }
        return nlohmann::json::parse(*answer);
    }

    /// Posts a control request; throws unless the agent accepted it.
    void control(IoThreads& io, const std::string& path, const nlohmann::json& body) {
        auto answer = call(io, "POST", path, body.dump());
        if (answer["__status"] != 200) {
            throw std::runtime_error("control " + path +
                                     " refused: " + answer["__body"].get<std::string>());
        }
    }

    /// The requests the agent recorded (control requests left out).
    nlohmann::json requests(IoThreads& io) {
        return nlohmann::json::parse(
            call(io, "GET", "/_test/requests")["__body"].get<std::string>());
    }

    /// How many event streams are open on the agent.
    int event_streams(IoThreads& io) {
        auto state =
            nlohmann::json::parse(call(io, "GET", "/_test/state")["__body"].get<std::string>());
        return state["event_streams"].get<int>();
    }

  private:
    std::string socket_path_;
    agent_client::AgentEndpoint agent_{socket_path_, {}};
    ChildProcess process_;
};

}  // namespace devodiz::test
