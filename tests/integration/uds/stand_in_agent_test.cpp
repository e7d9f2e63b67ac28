// The stand-in agent's own behaviour that later tests rely on: health modes, tool refusals,
// settings kept in its state file, and clear answers to bad input.

#include "stand_in_agent.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace devodiz::test {
namespace {

using nlohmann::json;

TEST(StandInAgent, HealthFollowsTheChosenMode) {
    TempDir dir;
    StandInAgent agent(dir);
    IoThreads io;
    const auto endpoint = agent.endpoint();
    auto health = [&]() -> std::string {
        auto answer =
            io.run(agent_client::forward_request(endpoint, "GET", "/health", std::nullopt));
        return answer ? *answer : "error";
    };
    const std::string ok = R"({"__status":200,"__body":"{\"status\":\"ok\"}"})";
    EXPECT_EQ(health(), ok);
    agent.control(io, "/_test/health", {{"mode", "starting"}});
    EXPECT_EQ(health(), R"({"__status":200,"__body":"{\"status\":\"starting\"}"})");
    agent.control(io, "/_test/health", {{"mode", "down"}});
    EXPECT_EQ(health(), "error");
    agent.control(io, "/_test/health", {{"mode", "flapping"}});
    EXPECT_EQ((std::vector<std::string>{health(), health(), health()}),
              (std::vector<std::string>{ok, "error", ok}));
    agent.control(io, "/_test/health", {{"mode", "slow"}, {"delay_ms", 300}});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(health(), ok);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    EXPECT_THROW(agent.control(io, "/_test/health", {{"mode", "sleepy"}}), std::runtime_error);
}

TEST(StandInAgent, RefusesUnknownToolsAndBadInputClearly) {
    TempDir dir;
    StandInAgent agent(dir);
    IoThreads io;
    struct Case {
        std::string method, target, body;
        unsigned status;
        json reply;
    };
    const std::vector<Case> cases = {
        {"POST",
         "/execute_tool",
         R"({"tool_name":"SYSTEM_LOCK","args":{}})",
         200,
         {{"success", false},
          {"message", "Tool SYSTEM_LOCK is not available in the stand-in agent"}}},
        {"POST",
         "/execute_tool",
         R"({"args":{}})",
         400,
         {{"success", false}, {"message", "the body needs \"tool_name\" (text) and \"args\""}}},
        {"POST",
         "/api/settings",
         "not json",
         400,
         {{"success", false}, {"message", "the body is not JSON"}}},
        {"POST",
         "/api/settings",
         R"({"settings":[1]})",
         400,
         {{"success", false},
          {"message", "the body needs \"settings\", an object of key to value"}}},
        {"GET",
         "/api/nowhere",
         "",
         404,
         {{"success", false}, {"message", "Not found: GET /api/nowhere"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " " + c.body);
        const json answer = agent.call(io, c.method, c.target, c.body);
        EXPECT_EQ(answer["__status"], c.status);
        EXPECT_EQ(json::parse(answer["__body"].get<std::string>()), c.reply);
    }
}

TEST(StandInAgent, KeepsSettingsInItsStateFile) {
    TempDir dir;
    {
        StandInAgent agent(dir);
        IoThreads io;
        agent.control(io, "/api/settings", {{"settings", {{"LLM_PROVIDER", "none"}}}});
        agent.control(io, "/api/settings", {{"settings", {{"ONBOARDING_COMPLETE", "true"}}}});
    }
    const auto file = dir.path() / "agent-state.json";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    StandInAgent restarted(dir);
    IoThreads io;
    const json answer = restarted.call(io, "GET", "/api/settings");
    EXPECT_EQ(json::parse(answer["__body"].get<std::string>()),
              json::parse(R"({"settings":{"LLM_PROVIDER":"none","ONBOARDING_COMPLETE":"true"}})"));
}

TEST(StandInAgent, EventStreamHooksCloseAndAnswerOnce) {
    TempDir dir;
    StandInAgent agent(dir);
    IoThreads io;
    std::mutex mutex;
    std::vector<std::string> lines;
    const auto endpoint = agent.endpoint();
    io.start(agent_client::run_event_stream(endpoint, [&](std::string line) {
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
    }));
    ASSERT_TRUE(wait_until([&] { return agent.event_streams(io) == 1; }));
    // The next connection gets a 500 with a body; then the stream is closed under the client.
    agent.control(io, "/_test/events/next_reply",
                  {{"status", 500}, {"text", "Internal error\n"}, {"content_type", "text/plain"}});
    agent.control(io, "/_test/events/close", json::object());
    ASSERT_TRUE(wait_until(
        [&] {
            std::lock_guard lock(mutex);
            return !lines.empty();
        },
        6000ms));
    std::lock_guard lock(mutex);
    EXPECT_EQ(lines, std::vector<std::string>{"Internal error"});
}

}  // namespace
}  // namespace devodiz::test
