#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace devodiz::commands::window_tools {

/// The windows of a `wlrctl toplevel list` output: one {"app_id", "title"} object per line that
/// holds a colon, in line order; `app_id` is the trimmed text before the first colon, `title`
/// the trimmed rest (further colons included). Lines without a colon are skipped; empty fields
/// and repeated entries are kept.
nlohmann::json window_entries(std::string_view output);

}  // namespace devodiz::commands::window_tools
