#pragma once

#include "framework/permissions/permission_authority.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devodiz::framework {

/// The answer to one request of the local-file scheme, before it is handed to the engine.
struct AssetResponse {
    int status = 200;
    std::string mime = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                 // the body, unless `file` is set
    std::optional<std::string> file;  // stream this file from `offset` for `length` bytes
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

/// Largest span read into memory for a bounded range, and for all parts of a multi-range answer
/// together; a longer single range is answered shorter, which the `content-range` header tells
/// the page, and longer parts as the whole file.
inline constexpr std::uint64_t k_max_range_in_memory = 4 * 1024 * 1024;  // bytes

/// The content security policy of every answer: a document shown from the scheme runs in a
/// sandbox (an opaque origin, no script), whatever frame it is shown in.
inline constexpr std::string_view k_asset_document_policy = "sandbox";

/// Serves `request_path` (the URL's path: "/" and the percent-encoded absolute file path):
/// 403 for a ".." component (logged) or a path outside the scheme's scope, 404 for a missing
/// file, 500 for a read error; else 200 with the file, or 206 with the ranges of
/// `range_header` (see `ranges_to_serve`; several parts as multipart/byteranges with
/// `boundary`, or the whole file past `k_max_range_in_memory`), or 416.
/// `allow_origin` goes into `Access-Control-Allow-Origin`.
AssetResponse asset_response(const permissions::PermissionAuthority& authority,
                             std::string_view request_path, std::string_view range_header,
                             std::string_view boundary, std::string_view allow_origin);

}  // namespace devodiz::framework
