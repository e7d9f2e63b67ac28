#pragma once

#include "framework/app.hpp"
#include "lib/test_hooks.hpp"

namespace devodiz::lib {

/// Registers, after the opener, the plugins the interface calls, in the start-up order: HTTP
/// client, file system, clipboard, dialogs, self-updater, process control; then the path
/// utilities and the event group.
/// The dialogs and the updater take the test hooks' stand-ins when there are any.
void add_interface_plugins(framework::AppBuilder& builder, const TestHooks& hooks);

}  // namespace devodiz::lib
