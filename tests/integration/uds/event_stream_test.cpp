// The agent event stream against a scripted server (exact framing and timing of the bytes) and
// against the stand-in agent.

#include "agent_client/event_stream_loop.hpp"
#include "stand_in_agent.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>

namespace devodiz::test {
namespace {

using nlohmann::json;

/// Lines emitted by the stream, with the time each arrived.
class LineCollector {
  public:
    agent_client::EventLineSink sink() {
        return [this](std::string line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::move(line));
            times_.push_back(std::chrono::steady_clock::now());
            changed_.notify_all();
        };
    }
    bool wait_for(std::size_t count, std::chrono::milliseconds timeout = 5000ms) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return lines_.size() >= count; });
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::chrono::steady_clock::time_point> times() {
        std::lock_guard lock(mutex_);
        return times_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::vector<std::chrono::steady_clock::time_point> times_;
};

/// The scripted server on a socket in its own directory.
class ScriptedServer {
  public:
    ScriptedServer(const TempDir& dir, const json& script)
        : socket_((dir.path() / "agent.sock").string()), log_(dir.path() / "requests.log") {
        const auto script_file = dir.path() / "script.json";
        std::ofstream(script_file) << script.dump();
        process_.emplace(std::vector<std::string>{"/usr/bin/python3", SCRIPTED_HTTP_SERVER, socket_,
                                                  script_file.string(), log_.string()},
                         std::vector<std::string>{});
        if (!wait_until([&] { return socket_accepts(socket_); })) {
            throw std::runtime_error("the scripted server did not start");
        }
        // The probe above was a connection too; start the script from the top.
        wait_until([&] { return !request_heads().empty(); });
        std::filesystem::remove(log_);
    }
    agent_client::AgentEndpoint endpoint() const { return {socket_, {}}; }
    std::vector<std::string> request_heads() const {
        std::vector<std::string> heads;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) {
            heads.push_back(json::parse(line)["head"].is_string()
                                ? json::parse(line)["head"].get<std::string>()
                                : std::string());
        }
        return heads;
    }

  private:
    std::string socket_;
    std::filesystem::path log_;
    std::optional<ChildProcess> process_;
};

// One write of any bytes (sent as hex: the bytes need not be valid UTF-8), after a pause.
json text(std::string_view bytes, int delay_ms = 30) {
    static constexpr char k_digits[] = "0123456789abcdef";
    std::string h;
    for (const unsigned char c : bytes) {
        h += k_digits[c >> 4];
        h += k_digits[c & 15];
    }
    return {{"hex", h}, {"delay_ms", delay_ms}};
}

// The same body written in the pieces of a hostile but legal sender.
const json k_tricky_writes = json::array({
    text("{\"a\":1}\n{\"b\":"),  // two lines, the second split across writes
    text("2}\n"),                //
    text("\n   \n\t\n"),         // blank lines
    text("{\"type\": \"heartbeat\", \"payload\": {}}\n"),  // keep-alive, both spellings
    text("{\"type\":\"heartbeat\"}\r\n"),                  //
    text("{\"type\" : \"heartbeat\"}\n"),                  // not the keep-alive spelling: kept
    text("{\"c\":\"\xc3"),                                 // "é" split inside the character
    text("\xa9\"}\r\n"),                                   // ... and a CRLF ending
    text("not json\n"),                                    // passed on unchanged
    text("  {\"d\":4}  \n"),                               // trimmed
    text("a\xff"
         "b\n"),            // an invalid byte becomes U+FFFD
    text("{\"partial\":"),  // lost with the connection
});
const std::vector<std::string> k_tricky_lines = {
    R"({"a":1})",
    R"({"b":2})",
    R"({"type" : "heartbeat"})",
    "{\"c\":\"\xc3\xa9\"}",
    "not json",
    R"({"d":4})",
    "a\xef\xbf\xbd"
    "b",
};

class EventFraming : public ::testing::TestWithParam<const char*> {};

TEST_P(EventFraming, EmitsEachLineOnceWholeAndInOrder) {
    TempDir dir;
    ScriptedServer server(
        dir, {{"connections", {{{"framing", GetParam()}, {"writes", k_tricky_writes}}}},
              {"repeat_last", false}});
    LineCollector collected;
    IoThreads io;
    const auto agent = server.endpoint();
    io.run(agent_client::read_event_stream_once(agent, collected.sink()));
    EXPECT_EQ(collected.lines(), k_tricky_lines);

    // The request on the wire: GET /api/events with the one header Host: localhost.
    const auto heads = server.request_heads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], "GET /api/events HTTP/1.1\r\nHost: localhost");
}

INSTANTIATE_TEST_SUITE_P(AllBodyFramings, EventFraming,
                         ::testing::Values("chunked", "length", "close"));

TEST(EventStream, ReadsAnyStatusAndVeryLongLines) {
    TempDir dir;
    const std::size_t long_size = 3 * 1024 * 1024 + 17;  // larger than any read buffer
    ScriptedServer server(
        dir, {{"connections",
               {{{"status", 500}, {"framing", "length"}, {"writes", {text("server error\n", 0)}}},
                {{"status", 404},
                 {"framing", "chunked"},
                 {"writes",
                  {{{"repeat", "x"}, {"times", long_size / 2}},
                   {{"repeat", "y"}, {"times", long_size - long_size / 2}, {"delay_ms", 30}},
                   text("\n")}}}}},
              {"repeat_last", false}});
    LineCollector collected;
    IoThreads io;
    const auto agent = server.endpoint();
    io.run(agent_client::read_event_stream_once(agent, collected.sink()));
    io.run(agent_client::read_event_stream_once(agent, collected.sink()));
    const auto lines = collected.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "server error");
    EXPECT_EQ(lines[1],
              std::string(long_size / 2, 'x') + std::string(long_size - long_size / 2, 'y'));
}

TEST(EventStream, ReconnectsTwoSecondsAfterEveryEndAndWhileTheAgentIsAway) {
    TempDir dir;
    ScriptedServer server(
        dir, {{"connections", {{{"framing", "chunked"}, {"writes", {text("hello\n", 0)}}}}}});
    LineCollector collected;
    IoThreads io;
    const std::string socket = (dir.path() / "tarni.sock").string();
    const auto started = std::chrono::steady_clock::now();
    io.start(agent_client::run_event_stream({socket, {}}, collected.sink()));

    // The agent is not there for the first attempt; its socket appears a moment later.
    std::this_thread::sleep_for(300ms);
    std::filesystem::rename(server.endpoint().socket_path, socket);

    ASSERT_TRUE(collected.wait_for(2, 8000ms));
    const auto times = collected.times();
    const auto first = std::chrono::duration_cast<std::chrono::milliseconds>(times[0] - started);
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(times[1] - times[0]);
    // The failed first attempt is retried after 2 s; each closed stream is reopened after 2 s.
    EXPECT_GE(first.count(), 1900);
    EXPECT_LT(first.count(), 3500);
    EXPECT_GE(gap.count(), 1900);
    EXPECT_LT(gap.count(), 3500);
}

TEST(EventStream, CarriesTheStandInAgentsEventsAndDropsItsHeartbeats) {
    TempDir dir;
    StandInAgent agent(dir);
    LineCollector collected;
    IoThreads io;
    const auto endpoint = agent.endpoint();
    io.start(agent_client::run_event_stream(endpoint, collected.sink()));
    ASSERT_TRUE(wait_until([&] { return agent.event_streams(io) == 1; }));

    agent.control(io, "/_test/emit", {{"type", "SPAWN_STICKY"}, {"payload", {{"text", "hi"}}}});
    agent.control(io, "/_test/events/raw",
                  {{"pieces",
                    {text("{\"type\":\"X\",\"payload\":{\"v\":\"\xe2\x82", 0),
                     text("\xac\"}}\n", 50), text("{\"type\":\"Y\"}\n", 0)}}});
    ASSERT_TRUE(collected.wait_for(3));
    std::this_thread::sleep_for(300ms);  // several heartbeats pass meanwhile, none arrives
    EXPECT_EQ(collected.lines(),
              (std::vector<std::string>{R"({"payload":{"text":"hi"},"type":"SPAWN_STICKY"})",
                                        "{\"type\":\"X\",\"payload\":{\"v\":\"\xe2\x82\xac\"}}",
                                        R"({"type":"Y"})"}));

    const json requests = agent.requests(io);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0]["method"], "GET");
    EXPECT_EQ(requests[0]["target"], "/api/events");
    EXPECT_EQ(requests[0]["headers"], json::parse(R"([["Host","localhost"]])"));
}

}  // namespace
}  // namespace devodiz::test
