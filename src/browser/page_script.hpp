#pragma once

#include <string>
#include <string_view>

namespace devodiz::browser {

/// The script world the page script runs in; the page's own scripts never run there.
inline constexpr std::string_view k_page_script_world = "tarni-browser";
/// The message handler the page script answers through, registered in that world only.
inline constexpr std::string_view k_page_message_handler = "tarniBrowser";

/// The page script: defines `window.__tarni` with `read(id)` and `action(a)` in its world of
/// the top frame, at the start of every page load, before the page's own scripts.
std::string page_script();

}  // namespace devodiz::browser
