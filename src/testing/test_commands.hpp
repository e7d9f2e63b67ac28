#pragma once

#include "framework/app.hpp"

namespace devodiz::testing {

/// Commands that only the test build carries: they let the harness exercise the bridge,
/// events, channels, the main-thread hop and the dispatcher from a real page. True when
/// `invoke` named one of them (it is then settled); false leaves `invoke` untouched.
bool dispatch_test_command(framework::Invoke& invoke, framework::AppHandle& app);

}  // namespace devodiz::testing
