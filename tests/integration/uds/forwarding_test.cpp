// Request and stream forwarding against the stand-in agent: the text the interface receives,
// the request the agent sees, pieces at character boundaries, and cancellation.

#include "agent_client/forwarding.hpp"
#include "agent_client/stream_cancellations.hpp"
#include "stand_in_agent.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <mutex>

namespace devodiz::test {
namespace {

using nlohmann::json;

class Forwarding : public ::testing::Test {
  protected:
    TempDir dir_;
    StandInAgent agent_{dir_};
    agent_client::AgentEndpoint endpoint_ = agent_.endpoint();
    agent_client::StreamCancellations cancellations_;
    IoThreads io_;  // last: stopped before the objects its tasks use

    std::expected<std::string, std::string> request(std::string method, std::string target,
                                                    std::optional<std::string> body) {
        return io_.run(agent_client::forward_request(endpoint_, std::move(method),
                                                     std::move(target), std::move(body)));
    }
    json last_request() { return agent_.requests(io_).back(); }
    std::size_t request_count() { return agent_.requests(io_).size(); }
};

TEST_F(Forwarding, HealthComesBackAsStatusAndEscapedBody) {
    EXPECT_EQ(request("GET", "/health", std::nullopt),
              std::string(R"({"__status":200,"__body":"{\"status\":\"ok\"}"})"));
    const json seen = last_request();
    EXPECT_EQ(seen["headers"],
              json::parse(R"([["Host","localhost"],["Content-Type","application/json"]])"));
    EXPECT_EQ(seen["body"], "");
}

TEST_F(Forwarding, AnswersOfAnyStatusAreResultsNotErrors) {
    struct Case {
        json reply;          // what the agent is told to answer
        std::string method;  // sent to /_test/echo
        std::optional<std::string> body;
        std::string expected;  // the result text exactly
    };
    const std::vector<Case> cases = {
        {{{"status", 204}}, "GET", std::nullopt, R"({"__status":204,"__body":""})"},
        {{{"status", 500}, {"text", "{\"detail\":\"boom\"}"}},
         "POST",
         "{}",
         R"({"__status":500,"__body":"{\"detail\":\"boom\"}"})"},
        {{{"status", 200}, {"text", "q\"b\\s/\n\t\r\b\f\x01\x1f\x7f é"}},
         "GET",
         std::nullopt,
         "{\"__status\":200,\"__body\":\"q\\\"b\\\\s/\\n\\t\\r\\b\\f\\u0001\\u001f\x7f "
         "\xc3\xa9\"}"},
        {{{"status", 200}, {"hex", "61ff62e282"}},
         "GET",
         std::nullopt,
         "{\"__status\":200,\"__body\":\"a\xef\xbf\xbd"
         "b\xef\xbf\xbd\"}"},
        {{{"status", 404}}, "PURGE", "gone", R"({"__status":404,"__body":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        json reply = c.reply;
        if (!reply.contains("text") && !reply.contains("hex")) {
            reply["text"] = "";
        }
        agent_.control(io_, "/_test/echo/set", reply);
        EXPECT_EQ(request(c.method, "/_test/echo?x=1&y=%20", c.body), c.expected);
        const json seen = last_request();
        EXPECT_EQ(seen["method"], c.method);
        EXPECT_EQ(seen["target"], "/_test/echo?x=1&y=%20");
        EXPECT_EQ(seen["body"], c.body.value_or(""));
    }
}

TEST_F(Forwarding, RefusesBadMethodsAndEndpointsWithoutSendingAnything) {
    const std::size_t before = request_count();
    for (const auto& [method, target] :
         std::vector<std::pair<std::string, std::string>>{{"GET", "/x\r\nX-Injected: 1"},
                                                          {"GET", "/a b"},
                                                          {"GET", "health"},
                                                          {"GET", "/caf\xc3\xa9"},
                                                          {"GE T", "/health"},
                                                          {"", "/health"},
                                                          {"GET\r\n", "/health"}}) {
        auto answer = request(method, target, std::nullopt);
        ASSERT_FALSE(answer) << method << " " << target;
        EXPECT_TRUE(answer.error().starts_with("invalid ")) << answer.error();
        auto stream = io_.run(agent_client::forward_stream(endpoint_, cancellations_, method,
                                                           target, std::nullopt, "id",
                                                           [](std::string) { return true; }));
        EXPECT_FALSE(stream);
    }
    EXPECT_EQ(request_count(), before);
}

TEST_F(Forwarding, AnUnreachableAgentIsAnError) {
    const agent_client::AgentEndpoint missing{(dir_.path() / "nobody.sock").string(), {}};
    auto answer = io_.run(agent_client::forward_request(missing, "GET", "/health", std::nullopt));
    ASSERT_FALSE(answer);
    EXPECT_FALSE(answer.error().empty());

    const agent_client::AgentEndpoint refused{
        endpoint_.socket_path, [] {
            return std::expected<void, std::string>(std::unexpected("the directory is not ours"));
        }};
    answer = io_.run(agent_client::forward_request(refused, "GET", "/health", std::nullopt));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "the directory is not ours");
}

/// Pieces as the channel would receive them.
class Pieces {
  public:
    agent_client::PieceSink sink() {
        return [this](std::string piece) {
            std::lock_guard lock(mutex_);
            if (pieces_.size() >= refuse_after_) {
                return false;
            }
            pieces_.push_back(std::move(piece));
            return true;
        };
    }
    /// The sink takes this many pieces and refuses the next (its page fell behind).
    void refuse_after(std::size_t count) {
        std::lock_guard lock(mutex_);
        refuse_after_ = count;
    }
    std::vector<std::string> get() {
        std::lock_guard lock(mutex_);
        return pieces_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> pieces_;
    std::size_t refuse_after_ = std::numeric_limits<std::size_t>::max();
};

// A write of the scripted chat answer. The pause is long enough for the client to read each
// write on its own, which is what the cases below are about.
json piece(std::string hex, int delay_ms = 200) {
    return {{"hex", std::move(hex)}, {"delay_ms", delay_ms}};
}

TEST_F(Forwarding, StreamPiecesAreCutAtCharacterBoundaries) {
    struct Case {
        json script;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // A three-byte character split 1 + 2 arrives once, whole, with the second write.
        {{piece("61e2", 0), piece("82ac62")},
         {"a",
          "\xe2\x82\xac"
          "b"}},
        // An invalid byte does not hold back the text after it.
        {{piece("61ff62", 0), piece("63")},
         {"a\xef\xbf\xbd"
          "b",
          "c"}},
        // An unfinished character at the very end becomes U+FFFD.
        {{piece("61e282", 0)}, {"a", "\xef\xbf\xbd"}},
        // A four-byte character split into single bytes.
        {{piece("f0", 0), piece("9f"), piece("98"), piece("8078")}, {"\xf0\x9f\x98\x80x"}},
    };
    for (const auto& c : cases) {
        agent_.control(io_, "/_test/chat/script", {{"pieces", c.script}});
        Pieces pieces;
        auto done = io_.run(agent_client::forward_stream(endpoint_, cancellations_, "POST",
                                                         "/chat/stream", "{\"message\":\"hi\"}",
                                                         std::nullopt, pieces.sink()));
        ASSERT_TRUE(done) << done.error();
        EXPECT_EQ(pieces.get(), c.expected) << c.script.dump();
    }
}

TEST_F(Forwarding, TheStandInsChatAnswerArrivesInOrder) {
    Pieces pieces;
    auto done = io_.run(agent_client::forward_stream(
        endpoint_, cancellations_, "POST", "/chat/stream",
        R"({"message":"Grüße","source":"dashboard"})", "chat-1", pieces.sink()));
    ASSERT_TRUE(done) << done.error();
    std::string all;
    for (const auto& p : pieces.get()) {
        all += p;
    }
    EXPECT_GE(pieces.get().size(), 3u);
    EXPECT_EQ(all,
              "data: {\"messageId\":\"standin-msg-1\",\"session_id\":\"standin-1\"}\n\n"
              "data: {\"session_title\":{\"session_id\":\"standin-1\",\"title\":\"Grüße\"}}\n\n"
              "data: {\"chunk\":\"No assistant model is connected to this agent, \"}\n\n"
              "data: {\"chunk\":\"so there is no answer to give. \"}\n\n"
              "data: {\"chunk\":\"You wrote: Grüße\"}\n\n"
              "data: [DONE]\n\n");
    const json seen = last_request();
    EXPECT_EQ(seen["headers"][1], json::parse(R"(["Content-Type","application/json"])"));
}

TEST_F(Forwarding, APieceThePageRefusesEndsTheStreamWithAClearError) {
    agent_.control(io_, "/_test/chat/script",
                   {{"pieces", {piece("61", 0), piece("62"), piece("63")}}});
    Pieces pieces;
    pieces.refuse_after(1);
    auto done = io_.run(agent_client::forward_stream(endpoint_, cancellations_, "POST",
                                                     "/chat/stream", "{}", "s0", pieces.sink()));
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), agent_client::k_stream_page_behind);
    EXPECT_EQ(pieces.get(), std::vector<std::string>{"a"}) << "nothing after the refused piece";
    EXPECT_TRUE(wait_until([&] { return last_request().contains("client_closed_at_ms"); }));
}

TEST_F(Forwarding, CancelStopsAStalledStreamAndClosesTheConnection) {
    agent_.control(io_, "/_test/chat/script",
                   {{"pieces", {piece("646174613a207b7d0a0a", 0)}}, {"stall", true}});
    Pieces pieces;
    auto future = io_.start(agent_client::forward_stream(
        endpoint_, cancellations_, "POST", "/chat/stream", "{}", "s1", pieces.sink()));
    ASSERT_TRUE(wait_until([&] { return !pieces.get().empty(); }));

    cancellations_.cancel("s1");
    // The stream was waiting for bytes that never come; the cancel wakes it at once.
    ASSERT_EQ(future.wait_for(2s), std::future_status::ready);
    EXPECT_TRUE(future.get());
    EXPECT_EQ(pieces.get(), std::vector<std::string>{"data: {}\n\n"});
    EXPECT_FALSE(cancellations_.is_cancelled("s1"));  // consumed by the stream that saw it
    EXPECT_TRUE(wait_until([&] { return last_request().contains("client_closed_at_ms"); }));
}

TEST_F(Forwarding, CancelEndsAHungRequestAtOnceAndAnEarlyOneNeverSends) {
    // Accepts the health check and answers it ten minutes later.
    agent_.control(io_, "/_test/health", {{"mode", "slow"}, {"delay_ms", 600000}});
    const std::size_t before = request_count();
    auto future = io_.start(agent_client::forward_request(endpoint_, "GET", "/health", std::nullopt,
                                                          &cancellations_, "r1"));
    ASSERT_TRUE(wait_until([&] { return request_count() == before + 1; }));
    cancellations_.cancel("r1");
    ASSERT_EQ(future.wait_for(2s), std::future_status::ready);
    auto ended = future.get();
    ASSERT_FALSE(ended);
    EXPECT_EQ(ended.error(), agent_client::k_request_cancelled);
    EXPECT_FALSE(cancellations_.is_cancelled("r1"));  // used up by the request

    // A cancellation that comes before its request has started: nothing is sent.
    cancellations_.cancel("r2");
    auto early = io_.run(agent_client::forward_request(endpoint_, "GET", "/health", std::nullopt,
                                                       &cancellations_, "r2"));
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error(), agent_client::k_request_cancelled);
    EXPECT_EQ(request_count(), before + 1);
    EXPECT_FALSE(cancellations_.is_cancelled("r2"));
}

TEST_F(Forwarding, AnOldCancellationDoesNotStopANewStreamWithTheSameId) {
    cancellations_.cancel("again");
    cancellations_.cancel("unused");
    Pieces pieces;
    auto done =
        io_.run(agent_client::forward_stream(endpoint_, cancellations_, "POST", "/chat/stream",
                                             R"({"message":"x"})", "again", pieces.sink()));
    ASSERT_TRUE(done);
    ASSERT_FALSE(pieces.get().empty());
    EXPECT_TRUE(pieces.get().back().ends_with("data: [DONE]\n\n"));
    EXPECT_TRUE(cancellations_.is_cancelled("unused"));  // waits for a stream with that id
}

TEST(AgentPeer, AnAgentOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a server as another user";
    }
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string socket = (dir.path() / "agent.sock").string();
    const json script = {{"connections", {{{"framing", "length"}, {"writes", json::array()}}}}};
    std::ofstream(dir.path() / "script.json") << script.dump();
    ChildProcess server({"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                         "/usr/bin/python3", SCRIPTED_HTTP_SERVER, socket,
                         (dir.path() / "script.json").string(), (dir.path() / "log").string()},
                        {});
    ASSERT_TRUE(wait_until([&] { return socket_accepts(socket); }));
    IoThreads io;
    const agent_client::AgentEndpoint foreign{socket, {}};
    auto answer = io.run(agent_client::forward_request(foreign, "GET", "/health", std::nullopt));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "the agent socket is served by another user (uid 65534)");
}

}  // namespace
}  // namespace devodiz::test
