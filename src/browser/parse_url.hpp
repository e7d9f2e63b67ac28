#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::browser {

/// Where address-bar text that is not an address is searched: the results page takes the
/// query in `q` at "/". The Browser app's home page is this engine's root.
inline constexpr std::string_view k_search_origin = "https://duckduckgo.com";

/// Turns address-bar text into the URL a browser web view loads: text with "://" as it stands,
/// a dotted name or "localhost[:port]" behind "https://", anything else a web search. The
/// result is the URL's serialization. Fails with "bad url: " and the parser's description, also
/// for every scheme a browser page may not show (only http and https are allowed, so
/// "javascript:", "data:", "file:", the application's own scheme and "asset:" are refused).
std::expected<std::string, std::string> parse_url(std::string_view text);

/// The search URL for `query`: every byte but A–Z, a–z, 0–9, "-", ".", "_" and "~" is written
/// as "%" and two upper-case hexadecimal digits.
std::string web_search_url(std::string_view query);

}  // namespace devodiz::browser
