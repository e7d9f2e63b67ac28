#pragma once

#include "framework/app.hpp"
#include "lib/test_hooks.hpp"

namespace devodiz::lib {

/// Routes a page's command by its exact name through the command table: decodes its arguments
/// by the table entry, runs a synchronous command on the main thread now and an asynchronous one
/// as a runtime task, and settles the call exactly once. An unknown name is rejected with
/// "Command {name} not found"; a name whose area has no handler in this build with
/// `commands::not_available_text`. The test hooks may settle a name the table
/// does not have, and answer table commands in place of their handlers.
void dispatch_command(framework::Invoke invoke, framework::AppHandle& app, const TestHooks& hooks);

}  // namespace devodiz::lib
