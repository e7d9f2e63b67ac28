#pragma once

#include "framework/gobject_ptr.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace devodiz::framework {

/// Strings shorter than this stay in the delivery script. A string carried beside it costs the
/// engine one argument to convert, so only long text is worth it; below a few kilobytes the
/// script's own parsing is cheaper than that.
inline constexpr std::size_t k_side_text_min_bytes = 4 * 1024;  // bytes

/// An event payload made ready for a page: `json` is the payload as `dump` writes it, except
/// that each top-level member named in `keys` holds null; its text travels beside the script as
/// the string of the same index in `texts`. The engine copies such an argument as it is, while a
/// string literal in a script is escaped here, then read character by character by the page.
struct SplitPayload {
    std::string json;
    std::vector<std::string> keys;
    std::vector<GVariantPtr> texts;  // GVariant strings, shared by every page they go to
};

/// Splits the long top-level strings off an object payload. A string that is not valid UTF-8
/// or holds a NUL (which a GVariant string cannot) stays in `json`, with invalid bytes replaced
/// as `dump` replaces them; so does everything in a payload that is not an object. The long
/// strings are moved out of `payload`, not copied. Never fails.
SplitPayload split_payload(nlohmann::json payload);

/// `text` as a GVariant string to travel beside a script, moved out of `text`; empty (and `text`
/// left as it is) when it is short, not valid UTF-8 or holds a NUL.
GVariantPtr side_text(std::string& text);

}  // namespace devodiz::framework
