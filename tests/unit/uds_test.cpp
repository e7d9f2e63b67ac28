// The agent link's pure parts: UTF-8 decoding, event lines, request checks, the result text and
// the cancelled-stream table.

#include "agent_client/event_lines.hpp"
#include "agent_client/proxy_result.hpp"
#include "agent_client/request_check.hpp"
#include "agent_client/stream_cancellations.hpp"
#include "text/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devodiz::agent_client {
namespace {

const std::string k_fffd = "\xef\xbf\xbd";

TEST(Utf8Text, ReplacesEachMaximalInvalidSubpart) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"a\xff"
         "b",
         "a" + k_fffd + "b"},
        {"\xc0\x80", k_fffd + k_fffd},                            // overlong
        {"\xed\xa0\x80", k_fffd + k_fffd + k_fffd},               // surrogate
        {"\xf4\x90\x80\x80", k_fffd + k_fffd + k_fffd + k_fffd},  // above U+10FFFF
        {"\xe2\x82"
         "x",
         k_fffd + "x"},                   // truncated, then a new character
        {"x\xf0\x9f\x98", "x" + k_fffd},  // truncated at the end
        {"\x80\x80", k_fffd + k_fffd},    // lone continuation bytes
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(text::utf8_lossy(bytes), expected) << testing::PrintToString(bytes);
    }
}

TEST(Utf8Text, PieceDecoderHoldsBackOnlyAnUnfinishedCharacter) {
    struct Case {
        std::vector<std::string> chunks;
        std::vector<std::string> pieces;  // what each take returns
        std::string tail;                 // what finish returns
    };
    const std::vector<Case> cases = {
        {{"a\xe2",
          "\x82\xac"
          "b"},
         {"a",
          "\xe2\x82\xac"
          "b"},
         ""},
        {{"\xf0", "\x9f", "\x98", "\x80"}, {"", "", "", "\xf0\x9f\x98\x80"}, ""},
        {{"a\xff"
          "b"},
         {"a" + k_fffd + "b"},
         ""},                                         // invalid: replaced at once
        {{"\xe2\x82", "x"}, {"", k_fffd + "x"}, ""},  // a tail that cannot complete
        {{"a\xe2\x82"}, {"a"}, k_fffd},               // unfinished at the end
        {{"\xc3"}, {""}, k_fffd},
        {{std::string(17, 'a') + "\xe2\x82", "\xac"}, {std::string(17, 'a'), "\xe2\x82\xac"}, ""},
    };
    for (const auto& c : cases) {
        text::Utf8PieceDecoder decoder;
        std::vector<std::string> pieces;
        for (const auto& chunk : c.chunks) {
            pieces.push_back(decoder.take(chunk));
        }
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(decoder.finish(), c.tail);
    }
}

std::vector<std::string> split(const std::vector<std::string>& chunks) {
    EventLineSplitter splitter;
    std::vector<std::string> lines;
    for (const auto& chunk : chunks) {
        splitter.feed(chunk, [&](std::string line) { lines.push_back(std::move(line)); });
    }
    return lines;
}

TEST(EventLines, SplitsTrimsAndDropsBlankAndKeepAliveLines) {
    EXPECT_EQ(split({"{\"a\":1}\n{\"b\"", ":2}\r\n\n \t \n"}),
              (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}"}));
    EXPECT_EQ(split({R"({"type": "heartbeat"})"
                     "\n",
                     R"(x{"type":"heartbeat"}y)"
                     "\n",
                     R"({"type" :"heartbeat"})"
                     "\n"}),
              std::vector<std::string>{R"({"type" :"heartbeat"})"});
    // Unicode spaces are trimmed too; a character split between chunks survives.
    EXPECT_EQ(split({"\xc2\xa0{\"e\":\"\xc3", "\xa9\"}\xe3\x80\x80\n"}),
              std::vector<std::string>{"{\"e\":\"\xc3\xa9\"}"});
    EXPECT_EQ(split({"no line feed"}), std::vector<std::string>{});
}

TEST(RequestCheck, AcceptsTokensAndPathsOnly) {
    for (const char* method : {"GET", "POST", "PURGE", "get", "M-SEARCH", "X!#$%&'*+.^_`|~1"}) {
        EXPECT_TRUE(check_method(method)) << method;
    }
    for (const char* method : {"", "GE T", "GET\r\n", "G(ET", "G\xc3\xa9T", "GET/"}) {
        EXPECT_FALSE(check_method(method)) << method;
    }
    for (const char* endpoint :
         {"/", "/chat/stream", "/api/chats?limit=15&q=%20", "/a/%E2%82%AC"}) {
        EXPECT_TRUE(check_endpoint(endpoint)) << endpoint;
    }
    for (const char* endpoint :
         {"", "health", "http://x/", "/a b", "/x\r\nHost: evil", "/\t", "/\x7f", "/caf\xc3\xa9"}) {
        EXPECT_FALSE(check_endpoint(endpoint)) << endpoint;
    }
}

TEST(ProxyResult, WritesTheCompactObjectWithJsonEscapes) {
    EXPECT_EQ(proxy_result_text(200, R"({"status":"ok"})"),
              R"({"__status":200,"__body":"{\"status\":\"ok\"}"})");
    EXPECT_EQ(proxy_result_text(204, ""), R"({"__status":204,"__body":""})");
    EXPECT_EQ(proxy_result_text(500, "\"\\/\b\f\n\r\t\x01\x1f\x7f\xc3\xa9\xff"),
              "{\"__status\":500,\"__body\":\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xc3\xa9" +
                  k_fffd + "\"}");
}

TEST(StreamCancellations, CancelWakesOnlyItsStreamAndIsConsumedOnce) {
    StreamCancellations table;
    int woken_a = 0;
    int woken_b = 0;
    auto a = table.begin("a", [&] { ++woken_a; });
    auto b = table.begin("b", [&] { ++woken_b; });
    table.cancel("a");
    EXPECT_EQ(woken_a, 1);
    EXPECT_EQ(woken_b, 0);
    EXPECT_TRUE(table.consume("a"));
    EXPECT_FALSE(table.consume("a"));

    // An ended stream is not woken; its id waits in the set for the next stream to clear it.
    b.reset();
    table.cancel("b");
    EXPECT_EQ(woken_b, 0);
    EXPECT_TRUE(table.is_cancelled("b"));
    auto b2 = table.begin("b", [] {});
    EXPECT_FALSE(table.is_cancelled("b"));
}

}  // namespace
}  // namespace devodiz::agent_client
