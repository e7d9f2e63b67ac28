// The text helpers: the quoting of outside text in log lines, ASCII case, trims, the one UTF-8
// character decoder and percent-encoding.
#include "text/ascii_case.hpp"
#include "text/log_quote.hpp"
#include "text/percent_encode.hpp"
#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

#include <gtest/gtest.h>

using devodiz::text::log_escape;
using devodiz::text::log_quote;

TEST(LogQuote, QuotesAndEscapesLikeADebugString) {
    EXPECT_EQ(log_quote("/run/user/1000/tarni/shell.sock"), "\"/run/user/1000/tarni/shell.sock\"");
    EXPECT_EQ(log_quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(log_quote("\n\r\t"), "\"\\n\\r\\t\"");
    EXPECT_EQ(log_quote(std::string("\0\x01\x7f", 3)), "\"\\0\\u{1}\\u{7f}\"");
    EXPECT_EQ(log_quote("/tmp/tarni-0/d\xc3\xa9j\xc3\xa0"), "\"/tmp/tarni-0/d\xc3\xa9j\xc3\xa0\"");
}

TEST(LogEscape, KeepsTheTextOnItsLineAndAddsNoQuotes) {
    EXPECT_EQ(log_escape("Build finished - all \"green\""), "Build finished - all \"green\"");
    EXPECT_EQ(log_escape("\n[agent] fake line"), "\\n[agent] fake line");
    EXPECT_EQ(log_escape("\x1b[2Jcleared\r"), "\\u{1b}[2Jcleared\\r");
    EXPECT_EQ(log_escape(std::string("a\0b\\n", 5)), "a\\0b\\\\n");
    EXPECT_EQ(log_escape("d\xc3\xa9j\xc3\xa0 \xe2\x80\xa8"), "d\xc3\xa9j\xc3\xa0 \xe2\x80\xa8");
    EXPECT_EQ(log_escape(""), "");
}

TEST(AsciiCase, MapsOnlyAsciiLettersWhateverTheBytes) {
    using devodiz::text::ascii_lower;
    using devodiz::text::ascii_upper;
    EXPECT_EQ(ascii_lower("HTTPS://Example.ORG/Path"), "https://example.org/path");
    // Non-ASCII bytes (here "É" and "ß") and the bytes next to the letters' range stay.
    EXPECT_EQ(ascii_lower("\u00C9T\u00C9 @[`{"), "\u00C9t\u00C9 @[`{");
    EXPECT_EQ(ascii_upper("get stra\u00DFe"), "GET STRA\u00DFE");
    EXPECT_EQ(ascii_lower(std::string("A\0B", 3)), std::string("a\0b", 3));
    EXPECT_EQ(ascii_lower('Z'), 'z');
    EXPECT_EQ(ascii_lower('\xC9'), '\xC9');

    using devodiz::text::starts_with_ignoring_case;
    EXPECT_TRUE(starts_with_ignoring_case("Location: /x", "location:"));
    EXPECT_TRUE(starts_with_ignoring_case("http/1.1 200", "HTTP/"));
    EXPECT_FALSE(starts_with_ignoring_case("Loc", "location:"));
    EXPECT_FALSE(starts_with_ignoring_case("Locations", "location:"));
}

TEST(Trim, TrimsOnlyTheGivenBytesOrUnicodeWhiteSpace) {
    using devodiz::text::trim_chars;
    struct Case {
        std::string_view text, chars, trimmed;
    };
    for (const Case& c : {
             Case{" \tbytes=0-1 \t", " \t", "bytes=0-1"},
             Case{"Server: x\r\n", " \r\n", "Server: x"}, Case{" a b ", " ", "a b"},
             Case{" \t ", " \t", ""}, Case{"", " ", ""},
             Case{"\u00A0a\u00A0", " \t", "\u00A0a\u00A0"},  // only the bytes asked for
         }) {
        EXPECT_EQ(trim_chars(c.text, c.chars), c.trimmed) << c.text;
    }
    using devodiz::text::trim_white_space;
    EXPECT_EQ(trim_white_space("\u3000\u2029 {\"a\":1}\u0085\r"), "{\"a\":1}");
    // A character whose last byte looks like white space is not cut in half.
    EXPECT_EQ(trim_white_space("x\u2020"), "x\u2020");
    EXPECT_EQ(trim_white_space("\u0120x"), "\u0120x");
}

TEST(Utf8Char, DecodesOneCharacterOrOneReplacement) {
    using devodiz::text::decode_char_at;
    struct Case {
        std::string_view text;
        char32_t code;
        std::size_t length;
    };
    for (const Case& c : {
             Case{"a", U'a', 1}, Case{"\u00E9", U'\u00E9', 2}, Case{"\u3000", U'\u3000', 3},
             Case{"\U0001F600", U'\U0001F600', 4},
             Case{"\x85", U'\uFFFD', 1},          // a lone continuation byte
             Case{"\xE3\x80", U'\uFFFD', 2},      // cut off by the end
             Case{"\xE3\x80x", U'\uFFFD', 2},     // cut off by another character
             Case{"\xED\xA0\x80", U'\uFFFD', 1},  // a surrogate half
             Case{"\xC0\xA0", U'\uFFFD', 1},      // an overlong form
         }) {
        const auto got = decode_char_at(c.text, 0);
        EXPECT_EQ(got.code, c.code) << c.text;
        EXPECT_EQ(got.length, c.length) << c.text;
    }
    EXPECT_EQ(decode_char_at("a\u00E9", 1).code, U'\u00E9');
}

TEST(PercentEncode, EscapesTheBytesOfTheSetAsked) {
    EXPECT_EQ(devodiz::text::percent_encode("caf\u00E9 au lait?&=~"),
              "caf%C3%A9%20au%20lait%3F%26%3D~");
    std::string out = "/a/";
    devodiz::text::percent_encode_into(out, "b c%\x7F",
                                       [](unsigned char c) { return c == ' ' || c >= 0x7F; });
    EXPECT_EQ(out, "/a/b%20c%%7F");
}
