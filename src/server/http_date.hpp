#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace devodiz::server {

/// The IMF-fixdate of `t` ("Sun, 06 Nov 1994 08:49:37 GMT"), with English names whatever the
/// process locale.
std::string http_date(std::time_t t);

/// The current date for the `Date` header, formatted at most once a second. One per connection.
class HttpDateClock {
  public:
    std::string_view now();

  private:
    std::time_t second_ = -1;
    std::string text_;
};

}  // namespace devodiz::server
