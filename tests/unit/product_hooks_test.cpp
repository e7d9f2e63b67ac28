#include "lib/test_hooks.hpp"

#include <gtest/gtest.h>

// The product's start-up and dispatch seams stay empty: no "--automation", no test command, no
// dispatch probe, no stand-in service, no widened permission.
TEST(ProductHooks, LeaveEverySeamEmpty) {
    const auto hooks = devodiz::lib::build_test_hooks();
    EXPECT_FALSE(hooks.accept_automation);
    EXPECT_FALSE(hooks.fail_context);
    EXPECT_FALSE(hooks.hide_own_path);
    EXPECT_FALSE(hooks.extend_app);
    EXPECT_FALSE(hooks.unlisted_command);
    EXPECT_FALSE(hooks.dispatch_interceptor);
    EXPECT_FALSE(hooks.dialog_picker);
    EXPECT_FALSE(hooks.updater.endpoint);
    EXPECT_FALSE(hooks.updater.pubkey);
    EXPECT_TRUE(hooks.updater.ca_file.empty());
    EXPECT_FALSE(hooks.widen_permissions);
}
