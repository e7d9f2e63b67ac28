#include "server/http_date.hpp"
#include "server/log_quote.hpp"

#include <gtest/gtest.h>

#include <clocale>

using devodiz::server::http_date;
using devodiz::server::log_quote;

TEST(LogQuote, QuotesAndEscapesLikeADebugString) {
    EXPECT_EQ(log_quote("/run/user/1000/tarni/shell.sock"), "\"/run/user/1000/tarni/shell.sock\"");
    EXPECT_EQ(log_quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(log_quote("\n\r\t"), "\"\\n\\r\\t\"");
    EXPECT_EQ(log_quote(std::string("\0\x01\x7f", 3)), "\"\\0\\u{1}\\u{7f}\"");
    EXPECT_EQ(log_quote("/tmp/tarni-0/d\xc3\xa9j\xc3\xa0"), "\"/tmp/tarni-0/d\xc3\xa9j\xc3\xa0\"");
}

TEST(HttpDate, IsAnImfFixdateInEnglishWhateverTheLocale) {
    std::setlocale(LC_ALL, "");
    EXPECT_EQ(http_date(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(http_date(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(http_date(951782400), "Tue, 29 Feb 2000 00:00:00 GMT");
}
