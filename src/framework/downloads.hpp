#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace devodiz::framework {

/// How many numbered names ("name (1)" …) a download tries before it gives up: past that the
/// folder is being filled by a runaway page, and refusing is better than searching on.
inline constexpr int k_max_numbered_download_names = 1000;

/// Sends every download of the context's web views into the user's download folder, never
/// anywhere a page names: under a sanitised form of the suggested name, never over an existing
/// file (a numbered name instead), mode 0644, one log line per download.
void route_downloads(WebKitWebContext* context);

/// The download folder: the XDG download directory, or "Downloads" in the home directory when
/// none is configured (never the home directory itself).
std::string download_dir();

/// A suggested name made safe to save under: path separators become "_", control characters
/// go, leading dots and blanks go, cut on a character boundary so that its numbered form and
/// the engine's partial-file suffix still fit a file name; "download" when nothing is left.
std::string sanitised_download_name(std::string_view suggested);

/// The n-th numbered form of a name: "report.pdf" → "report (2).pdf", "name" → "name (2)".
std::string numbered_download_name(const std::string& name, int n);

}  // namespace devodiz::framework
