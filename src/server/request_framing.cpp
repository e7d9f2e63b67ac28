#include "server/request_framing.hpp"

#include "server/http_limits.hpp"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/rfc7230.hpp>

namespace devodiz::server {

namespace beast = boost::beast;
namespace http = beast::http;

bool has_unsupported_transfer_coding(const http::fields& header) {
    const auto [first, last] = header.equal_range(http::field::transfer_encoding);
    for (auto field = first; field != last; ++field) {
        for (const auto coding : http::token_list(field->value())) {
            if (!beast::iequals(coding, "chunked")) {
                return true;
            }
        }
    }
    return false;
}

boost::system::error_code ChunkedBodyCheck::check_lines(std::string_view unconsumed) {
    if (unconsumed.size() > k_max_header_bytes) {
        return http::error::header_limit;
    }
    // Outside chunk data the parser has taken nothing of the current line yet, so every LF in
    // these bytes ends a line and must follow a CR.
    for (std::size_t at = unconsumed.find('\n'); at != std::string_view::npos;
         at = unconsumed.find('\n', at + 1)) {
        if (at == 0 || unconsumed[at - 1] != '\r') {
            return http::error::bad_line_ending;
        }
    }
    return {};
}

}  // namespace devodiz::server
