#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace devodiz::server {

/// The command's `args` from a request body: the one JSON value of any kind the body holds, or
/// an empty object when it holds none (empty, not JSON, invalid UTF-8, trailing text, nested
/// deeper than `k_max_args_depth`). Never fails.
nlohmann::json parse_args(std::string_view body);

}  // namespace devodiz::server
