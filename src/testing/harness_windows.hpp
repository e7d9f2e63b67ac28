#pragma once

#include "framework/config.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::testing {

/// A session's screen size as the harness names it ("1280x800").
struct ScreenSize {
    int width = 0;
    int height = 0;
};

/// "WIDTHxHEIGHT", each 1 to 16384; none for anything else.
std::optional<ScreenSize> screen_size_from_text(std::string_view text);

/// "127.0.0.1:PORT" (or localhost, [::1]) with a port 1 to 65535; none for anything else, so
/// that the harness can point the pages at this machine only.
std::optional<std::string> loopback_address_from_text(std::string_view text);

/// What the harness asks of the manifest's windows, read from the environment now:
/// DEVODIZ_TEST_SERVICES (the service stub's loopback address) is handed to the main window's
/// page as "?services=…", which the interface's test build reads; DEVODIZ_TEST_SCREEN makes
/// every full-screen window that size at the screen's corner, as a session shows it where no
/// window manager places it. A value that does not read is logged and ignored.
void adjust_windows_from_environment(std::vector<framework::WindowConfig>& windows);

}  // namespace devodiz::testing
