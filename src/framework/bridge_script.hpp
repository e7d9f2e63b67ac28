#pragma once

#include <string>
#include <string_view>

namespace devodiz::framework {

/// Name of the script-message handler that carries every page-to-native message.
inline constexpr std::string_view k_message_handler = "devodiz";
/// The first character of a command call: the call is this mark, the view's token, then the JSON
/// text of [command name, arguments]. The token is checked before anything is decoded, and the
/// rest is decoded once, straight into the call's arguments. Other messages (events, requests for
/// the pieces of a long answer) are JSON objects carrying the token as a member.
inline constexpr char k_call_mark = '\x04';
/// Scheme and origin of the application's own pages.
inline constexpr std::string_view k_app_scheme = "devodiz";
inline constexpr std::string_view k_app_origin = "devodiz://localhost";

/// The page side of the bridge for one web view: a frozen `window.__DEVODIZ__` holding
/// invoke, Channel, event.listen/emit and the view's label. `token` is a per-view secret that
/// every message must carry, so a frame the script was not injected into cannot use the
/// message handler even though the engine exposes it there.
std::string bridge_script(std::string_view token, std::string_view label);

/// The invisible mark (zero-width characters spelling `token`, UTF-8) that the bridge puts in
/// front of every alert of the application's own page. The engine does not say which frame
/// raised a dialog, and a frame of another page cannot know the token, so a dialog without the
/// mark is not the application's.
std::string dialog_mark(std::string_view token);

/// A page-side script that only lets the page emit events (for pages that are not the
/// application's own).
std::string emit_only_script(std::string_view token, std::string_view label);

}  // namespace devodiz::framework
