#pragma once

#include "framework/app.hpp"

namespace devodiz::testing {

/// Test-build commands for the permission suite: run script in a child view and read its
/// result, open a child view with the emit-only bridge, record events that reach native
/// listeners, and hand a window a file drop. False when `invoke` names none of them.
bool dispatch_permission_test_command(framework::Invoke& invoke, framework::AppHandle& app);

}  // namespace devodiz::testing
