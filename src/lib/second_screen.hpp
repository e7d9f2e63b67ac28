#pragma once

#include "framework/app.hpp"

namespace devodiz::lib {

/// The label of the second-screen window.
inline constexpr const char* k_second_label = "second";

/// Makes the window `second` fullscreen on the first monitor, by index, that is not the main
/// window's (or on its own monitor when there is no other). Main thread; failures are silent.
void place_second_gtk(const framework::AppHandle& app);

/// Asks the window `second`, if any, to close on a later turn of the event loop.
void request_second_close(const framework::AppHandle& app);

}  // namespace devodiz::lib
