// The quoting of outside text in log lines.
#include "text/log_quote.hpp"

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
