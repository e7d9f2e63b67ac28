#pragma once

#include "framework/app.hpp"

namespace devodiz::lib {

/// Registers, after the opener, the plugins the interface calls, in the start-up order: HTTP
/// client, file system, clipboard, dialogs, self-updater, process control; then the path
/// utilities and the event group.
void add_interface_plugins(framework::AppBuilder& builder);

}  // namespace devodiz::lib
