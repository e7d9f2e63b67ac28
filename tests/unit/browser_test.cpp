// The in-app browser's pure parts: the address rule, labels, device rectangles, page replies
// and the pending-read table.
#include "browser/browser_label.hpp"
#include "browser/device_rect.hpp"
#include "browser/parse_url.hpp"
#include "browser/pending_reads.hpp"
#include "browser/read_reply.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>

#include <limits>
#include <optional>
#include <string>

namespace devodiz::browser {
namespace {

struct UrlCase {
    const char* input;
    const char* expected;  // the serialization, or the whole error text
};

TEST(ParseUrl, FollowsTheAddressRuleAndTheUrlStandard) {
    const UrlCase cases[] = {
        // Blanks go; a dotted name gains the scheme and the root path.
        {"  example.com \n", "https://example.com/"},
        {"\u3000example.com\u00a0", "https://example.com/"},
        {"Example.COM/a/./b/../c?x=1#top", "https://example.com/a/c?x=1#top"},
        {"localhost", "https://localhost/"},
        {"localhost:8080", "https://localhost:8080/"},
        {"localhost8080", "https://duckduckgo.com/?q=localhost8080"},
        {"hello world", "https://duckduckgo.com/?q=hello%20world"},
        {"weather", "https://duckduckgo.com/?q=weather"},
        {"", "https://duckduckgo.com/?q="},
        {"   ", "https://duckduckgo.com/?q="},
        {"caf\u00e9 cr\u00e8me", "https://duckduckgo.com/?q=caf%C3%A9%20cr%C3%A8me"},
        {"a+b=c&d", "https://duckduckgo.com/?q=a%2Bb%3Dc%26d"},
        // Text with "://" goes to the parser as it stands.
        {"http://127.0.0.1:8000/x y", "http://127.0.0.1:8000/x%20y"},
        {"HTTPS://Example.com:443/", "https://example.com/"},
        {"http://example.com:80/p", "http://example.com/p"},
        {"http://user:pa ss@host.test/", "http://user:pa%20ss@host.test/"},
        {"http://0x7f.1/", "http://127.0.0.1/"},
        {"http://[::FFFF:1.2.3.4]/", "http://[::ffff:102:304]/"},
        {"http://[2001:db8:0:0:1:0:0:1]:81/", "http://[2001:db8::1:0:0:1]:81/"},
        {"https://b\u00fccher.example/", "https://xn--bcher-kva.example/"},
        {"https://example.com/q?a='b'\"c\"", "https://example.com/q?a=%27b%27%22c%22"},
        // Failures carry the parser's description.
        {"Hello world://x", "bad url: relative URL without a base"},
        {"://nothing", "bad url: relative URL without a base"},
        {"https://", "bad url: empty host"},
        {"http://example.com:65536/", "bad url: invalid port number"},
        {"http://example.com:8o/", "bad url: invalid port number"},
        {"http://exa mple.com/", "bad url: invalid domain character"},
        {"http://1.2.3.256/", "bad url: invalid IPv4 address"},
        {"http://[1::2::3]/", "bad url: invalid IPv6 address"},
        // Schemes a browser page may not show.
        {"javascript://x%0Aalert(1)",
         "bad url: the scheme `javascript` cannot be shown in the browser"},
        {"JavaScript://x", "bad url: the scheme `javascript` cannot be shown in the browser"},
        {"data://text/html,<b>x</b>", "bad url: the scheme `data` cannot be shown in the browser"},
        {"devodiz://localhost/index.html",
         "bad url: the scheme `devodiz` cannot be shown in the browser"},
        {"asset://localhost/etc/passwd",
         "bad url: the scheme `asset` cannot be shown in the browser"},
        {"file:///etc/hosts", "bad url: the scheme `file` cannot be shown in the browser"},
        {"FILE://localhost/tmp/a b", "bad url: the scheme `file` cannot be shown in the browser"},
    };
    for (const auto& c : cases) {
        auto url = parse_url(c.input);
        const std::string got = url ? *url : url.error();
        EXPECT_EQ(got, c.expected) << "input: " << c.input;
        EXPECT_EQ(url.has_value(), std::string_view(c.expected).rfind("bad url: ", 0) != 0)
            << "input: " << c.input;
    }
}

TEST(BrowserLabel, NeedsTheExactPrefix) {
    const std::pair<const char*, bool> cases[] = {
        {"tarni-browser-", true},
        {"tarni-browser-abc1234", true},
        {"tarni-browser-oauth", true},
        {"Tarni-browser-x", false},
        {"tarni-browser", false},
        {"", false},
        {"main", false},
        {" tarni-browser-x", false},
    };
    for (const auto& [label, ok] : cases) {
        auto checked = check_browser_label(label);
        EXPECT_EQ(checked.has_value(), ok) << label;
        if (!checked) {
            EXPECT_EQ(checked.error(), "invalid browser label");
        }
    }
}

TEST(DeviceRect, RoundsSaturatesAndKeepsOnePixel) {
    auto r = device_rect(100, 50, 300, 200, 2.0);
    EXPECT_EQ(r.x, 200);
    EXPECT_EQ(r.y, 100);
    EXPECT_EQ(r.width, 600);
    EXPECT_EQ(r.height, 400);
    auto zero = device_rect(-10, 0, 0, -5, 1.0);
    EXPECT_EQ(zero.x, -10);
    EXPECT_EQ(zero.width, 1);
    EXPECT_EQ(zero.height, 1);
    EXPECT_EQ(round_to_int32(2.5), 3);
    EXPECT_EQ(round_to_int32(-2.5), -3);
    EXPECT_EQ(round_to_int32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(round_to_int32(1e12), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(round_to_int32(-1e12), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(device_rect(10.25, 0, 1, 1, 1.5).x, 15);
    EXPECT_EQ(scale_text(1.0), "1");
    EXPECT_EQ(scale_text(1.5), "1.5");
    EXPECT_EQ(scale_text(2.0), "2");
}

TEST(ReadReply, AcceptsOnlyWholeNonNegativeIdsAndSortsKeys) {
    auto reply = parse_read_reply(
        R"json({"id":9007199254740991,"data":{"ok":true,"b":[{"z":1,"a":2}],"a":null}})json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->id, 9007199254740991u);
    EXPECT_EQ(reply->text, R"json({"a":null,"b":[{"a":2,"z":1}],"ok":true})json");
    auto no_data = parse_read_reply(R"json({"id":0})json");
    ASSERT_TRUE(no_data);
    EXPECT_EQ(no_data->text, "null");
    for (const char* bad :
         {R"json({"id":-1,"data":1})json", R"json({"id":1.5})json", R"json({"id":1e3})json",
          R"json({"id":"7"})json", R"json([1])json", "not json", R"json({"data":1})json"}) {
        EXPECT_FALSE(parse_read_reply(bad)) << bad;
    }
}

TEST(PendingReads, AnswersOnlyTheReadOfTheSameViewAndForgetsOnTimeOut) {
    boost::asio::io_context io;
    PendingReads reads;
    std::optional<std::string> first;
    std::optional<std::string> second = "unset";
    auto slot = reads.add(io.get_executor(), 7, "tarni-browser-a");
    auto late = reads.add(io.get_executor(), 8, "tarni-browser-a");
    // Another view cannot answer a read it was not asked; an unknown id is dropped.
    EXPECT_FALSE(reads.deliver("tarni-browser-b", ReadReply{7, "forged"}));
    EXPECT_FALSE(reads.deliver("tarni-browser-a", ReadReply{99, "stray"}));
    EXPECT_TRUE(reads.deliver("tarni-browser-a", ReadReply{7, "{\"ok\":true}"}));
    EXPECT_FALSE(reads.deliver("tarni-browser-a", ReadReply{7, "twice"}));
    boost::asio::co_spawn(
        io,
        [&]() -> boost::asio::awaitable<void> {
            first = co_await reads.wait(slot, std::chrono::milliseconds(1000));
            second = co_await reads.wait(late, std::chrono::milliseconds(20));
        },
        boost::asio::detached);
    io.run();
    EXPECT_EQ(first, "{\"ok\":true}");
    EXPECT_EQ(second, std::nullopt);
    // The timed-out read is gone: its answer arriving now is dropped.
    EXPECT_FALSE(reads.deliver("tarni-browser-a", ReadReply{8, "late"}));
}

TEST(ReadId, StaysBelowTwoToThe53) {
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(new_read_id(), 1ull << 53);
    }
}

}  // namespace
}  // namespace devodiz::browser
