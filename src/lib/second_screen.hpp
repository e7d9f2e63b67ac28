#pragma once

#include "framework/app.hpp"
#include "lib/command_handlers.hpp"

namespace devodiz::lib {

/// `open_second_screen`: focuses the window `second` when it exists; otherwise creates it
/// (page "index.html?screen=second", title "DevodIZ") and places it at once. Rejects with the
/// framework's description when the window cannot be created.
CommandResult open_second_screen(const CommandCall& call);

/// `close_second_screen`: asks the window `second`, if any, to close (carried out by the event
/// loop after the command has returned); resolves with null either way.
CommandResult close_second_screen(const CommandCall& call);

/// Makes the window `second` fullscreen on the first monitor, by index, that is not the main
/// window's (or on its own monitor when there is no other). Main thread; failures are silent.
void place_second_gtk(const framework::AppHandle& app);

/// Asks the window `second`, if any, to close on a later turn of the event loop.
void request_second_close(const framework::AppHandle& app);

}  // namespace devodiz::lib
