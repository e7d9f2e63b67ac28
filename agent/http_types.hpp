#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace devodiz::agent {

/// A request as the routes see it, free of the HTTP library's types.
struct Request {
    std::string method;
    std::string target;  // raw, as it came on the request line
    std::string path;    // target without its query
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string body;
};

/// A whole answer. `drop` closes the connection without answering (an agent that is down).
struct Response {
    unsigned status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::chrono::milliseconds delay{0};  // wait before answering
    bool drop = false;
};

}  // namespace devodiz::agent
