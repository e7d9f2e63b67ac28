#pragma once

#include "framework/app.hpp"

namespace devodiz::lib {

/// Routes a page's command by name to its handler; an unknown name is rejected with
/// "Command {name} not found".
void dispatch_command(framework::Invoke invoke, framework::AppHandle& app);

}  // namespace devodiz::lib
