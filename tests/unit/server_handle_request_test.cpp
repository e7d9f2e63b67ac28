#include "server/handle_request.hpp"
#include "server/http_limits.hpp"
#include "server/routes.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace devodiz::server;
using nlohmann::json;
namespace asio = boost::asio;

namespace {

struct Call {
    std::string command;
    json args;
};

// A service over the real route table whose commands only record what they were given.
struct FakeService {
    asio::io_context io;
    std::vector<Call> calls;
    CommandOutcome outcome = std::string(R"({"message":"ok","success":true})");
    ApiService service;

    FakeService() {
        service.find_route = route_command;
        service.run_command = [this](std::string_view command,
                                     json args) -> asio::awaitable<CommandOutcome> {
            return record(std::string(command), std::move(args));
        };
    }

    asio::awaitable<CommandOutcome> record(std::string command, json args) {
        calls.push_back({std::move(command), std::move(args)});
        co_return outcome;
    }

    // Runs one request; `body` nothing means the body cannot be read.
    ApiResponse answer(std::string method, std::string target,
                       std::optional<std::string> body = std::string(), int* body_reads = nullptr) {
        ApiRequest request{
            .method = method,
            .target = target,
            .read_body = [body, body_reads]() -> asio::awaitable<std::optional<std::string>> {
                return read(body, body_reads);
            },
        };
        auto future =
            asio::co_spawn(io, handle_request(service, std::move(request)), asio::use_future);
        io.restart();
        io.run();
        return future.get();
    }

    static asio::awaitable<std::optional<std::string>> read(std::optional<std::string> body,
                                                            int* reads) {
        if (reads != nullptr) {
            ++*reads;
        }
        co_return body;
    }
};

}  // namespace

TEST(HandleRequest, RefusesEveryMethodButPostBeforeReadingTheBody) {
    for (const char* method : {"GET", "HEAD", "PUT", "OPTIONS", "DELETE", "post"}) {
        for (const char* target : {"/power/lock", "/nowhere"}) {
            FakeService fake;
            int reads = 0;
            const ApiResponse response = fake.answer(method, target, std::string("{}"), &reads);
            EXPECT_EQ(response.status, 405u) << method << " " << target;
            EXPECT_EQ(response.body, "Method not allowed");
            EXPECT_FALSE(response.json);
            EXPECT_EQ(reads, 0) << "the body is never read";
            EXPECT_TRUE(fake.calls.empty()) << "nothing runs";
        }
    }
}

TEST(HandleRequest, AnUnreadableBodyIsRefusedBeforeTheRouteIsLookedUp) {
    for (const char* target : {"/power/lock", "/nowhere"}) {
        FakeService fake;
        const ApiResponse response = fake.answer("POST", target, std::nullopt);
        EXPECT_EQ(response.status, 400u) << target;
        EXPECT_EQ(response.body, "Bad request");
        EXPECT_FALSE(response.json);
        EXPECT_TRUE(fake.calls.empty());
    }
}

TEST(HandleRequest, MatchesThePathExactlyAndIgnoresTheQuery) {
    struct Case {
        const char* target;
        const char* command;  // nullptr: 404
    };
    const Case cases[] = {
        {"/power/lock", "lock"},
        {"/power/lock?now=1", "lock"},
        {"/power/lock?", "lock"},
        {"http://localhost/power/lock?now=1", "lock"},
        {"/maps/download_offline", "download_offline_map"},
        {"/bluetooth/list_paired", "list_paired_devices"},
        {"/power/lock/", nullptr},
        {"/Power/lock", nullptr},
        {"/power/%6Cock", nullptr},
        {"//power/lock", nullptr},
        {"/power/lock#x", nullptr},
        {"/power", nullptr},
        {"/", nullptr},
        {"", nullptr},
        {"*", nullptr},
        {"/nowhere", nullptr},
    };
    for (const Case& c : cases) {
        FakeService fake;
        int reads = 0;
        const ApiResponse response = fake.answer("POST", c.target, std::string("{}"), &reads);
        EXPECT_EQ(reads, 1) << c.target;
        if (c.command == nullptr) {
            EXPECT_EQ(response.status, 404u) << c.target;
            EXPECT_EQ(response.body, "Not found");
            EXPECT_FALSE(response.json);
            EXPECT_TRUE(fake.calls.empty()) << c.target;
        } else {
            EXPECT_EQ(response.status, 200u) << c.target;
            ASSERT_EQ(fake.calls.size(), 1u) << c.target;
            EXPECT_EQ(fake.calls[0].command, c.command);
        }
    }
}

TEST(HandleRequest, PassesAnyJsonValueAsArgsAndAnythingElseAsAnEmptyObject) {
    const std::string deep_ok =
        std::string(k_max_args_depth, '[') + std::string(k_max_args_depth, ']');
    const std::string too_deep =
        std::string(k_max_args_depth + 1, '[') + std::string(k_max_args_depth + 1, ']');
    struct Case {
        std::string body;
        json args;
    };
    const Case cases[] = {
        {"", json::object()},
        {"x", json::object()},
        {"not json", json::object()},
        {"{\"level\": 40}", json{{"level", 40}}},
        {"[40]", json::array({40})},
        {"\"text\"", json("text")},
        {"12.5", json(12.5)},
        {"true", json(true)},
        {"null", json(nullptr)},
        {" \n{}\t ", json::object()},
        {"{} x", json::object()},
        {"{}{}", json::object()},
        {"{\"a\":1,}", json::object()},
        {"\"\xff\"", json::object()},
        {"[\"[[[[\"]", json::array({"[[[["})},
        {deep_ok, json::parse(deep_ok)},
        {too_deep, json::object()},
    };
    for (const Case& c : cases) {
        FakeService fake;
        const ApiResponse response = fake.answer("POST", "/audio/set_volume", c.body);
        EXPECT_EQ(response.status, 200u);
        ASSERT_EQ(fake.calls.size(), 1u);
        EXPECT_EQ(fake.calls[0].command, "audio_set_volume");
        EXPECT_EQ(fake.calls[0].args, c.args) << "body: " << c.body.substr(0, 40);
    }
}

TEST(HandleRequest, AnswersTheRecordWith200AndAnErrorTextWith500) {
    FakeService record;
    record.outcome = std::string(R"({"message":"State must be 'on' or 'off'.","success":false})");
    const ApiResponse ok = record.answer("POST", "/bluetooth/toggle");
    EXPECT_EQ(ok.status, 200u) << "a record whose success is false is still 200";
    EXPECT_TRUE(ok.json);
    EXPECT_EQ(ok.body, R"({"message":"State must be 'on' or 'off'.","success":false})");

    FakeService failing;
    failing.outcome = std::unexpected(std::string("Lock failed and fallback also failed"));
    const ApiResponse error = failing.answer("POST", "/power/lock");
    EXPECT_EQ(error.status, 500u);
    EXPECT_TRUE(error.json);
    EXPECT_EQ(error.body, R"({"message":"Lock failed and fallback also failed","success":false})");

    FakeService escaped;
    escaped.outcome = std::unexpected(std::string("say \"hi\"\\\n\x01 \xF0\x9F\x94\x8A"));
    EXPECT_EQ(escaped.answer("POST", "/power/lock").body,
              "{\"message\":\"say \\\"hi\\\"\\\\\\n\\u0001 \xF0\x9F\x94\x8A\",\"success\":false}");
}

TEST(HandleRequest, ACommandThatThrowsIsAnsweredWith500) {
    FakeService fake;
    fake.service.run_command = [](std::string_view, json) -> asio::awaitable<CommandOutcome> {
        return []() -> asio::awaitable<CommandOutcome> {
            throw std::runtime_error("boom");
            co_return CommandOutcome{};
        }();
    };
    const ApiResponse response = fake.answer("POST", "/power/lock");
    EXPECT_EQ(response.status, 500u);
    EXPECT_EQ(response.body, R"({"message":"boom","success":false})");
}
