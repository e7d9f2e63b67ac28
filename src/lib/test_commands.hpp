#pragma once

#include "lib/command_table.hpp"

namespace devodiz::lib {

/// Commands that only the test build carries: they let the harness exercise the bridge,
/// events, channels and the main-thread hop from a real page.
void add_test_commands(CommandTable& table);

}  // namespace devodiz::lib
