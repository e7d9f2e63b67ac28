#include "server/http_date.hpp"

#include <array>
#include <cstdio>

namespace devodiz::server {

std::string http_date(std::time_t t) {
    static constexpr std::array<const char*, 7> k_days{"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> k_months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    std::array<char, 32> text{};
    const int n = std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d GMT",
                                k_days[utc.tm_wday], utc.tm_mday, k_months[utc.tm_mon],
                                utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return std::string(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string_view HttpDateClock::now() {
    const std::time_t t = std::time(nullptr);
    if (t != second_) {
        second_ = t;
        text_ = http_date(t);
    }
    return text_;
}

}  // namespace devodiz::server
