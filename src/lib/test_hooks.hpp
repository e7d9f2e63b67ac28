#pragma once

#include "commands/device_seams.hpp"
#include "framework/app.hpp"
#include "framework/permissions/permission_set.hpp"
#include "framework/plugins/dialog_plugin.hpp"
#include "framework/plugins/updater_plugin.hpp"
#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace devodiz::lib {

/// What a test asked of the interceptor in a call's own arguments, read before decoding (which
/// ignores keys the table does not know and moves the texts out).
struct InterceptMark {
    std::chrono::milliseconds delay{0};
    std::string tag;
};

/// Lets a test build see how the dispatcher decoded a call and where it ran it: while `active`,
/// a table command that decodes is answered by `answer` (an asynchronous one after its mark's
/// delay) instead of its handler.
class DispatchInterceptor {
  public:
    virtual ~DispatchInterceptor() = default;
    virtual bool active() const = 0;
    virtual InterceptMark mark(const nlohmann::json& raw_args) const = 0;
    virtual nlohmann::json answer(const CommandSpec& table_entry, const CommandCall& call,
                                  const InterceptMark& mark) = 0;
};

/// The seams of the shell's start-up and dispatch. The test build fills them (src/testing); the
/// product leaves every one empty, which is the product's behaviour. Handed down from `run`.
struct TestHooks {
    /// "--automation" on the command line turns on WebKit automation for the WebDriver harness.
    bool accept_automation = false;
    /// Building the application context fails, to show the start-up failure path.
    bool fail_context = false;
    /// The shell's own path counts as unknown, so the agent's path cannot be formed.
    bool hide_own_path = false;
    /// The window tracker gets no thread, so the start fails after the agent's launch.
    bool refuse_tracker_thread = false;
    /// The shell API's request stall time in place of the product's minute.
    std::optional<std::chrono::steady_clock::duration> request_stall_timeout;
    /// The device commands' stand-ins (backlight tree, probe target, download stall time), read
    /// as each call's context is made.
    std::function<commands::DeviceSeams()> device_seams;
    /// Adds plugins after the interface's ones, and state, before the application is built.
    std::function<void(framework::AppBuilder&)> extend_app;
    /// Settles a call whose name the command table does not have; false leaves it untouched.
    std::function<bool(framework::Invoke&, framework::AppHandle&)> unlisted_command;
    std::shared_ptr<DispatchInterceptor> dispatch_interceptor;
    /// Answers the file dialogs in place of a person.
    framework::plugins::ScriptedPicker dialog_picker;
    /// The updater's endpoint, key and authorities in place of the manifest's and the system's.
    framework::plugins::UpdaterOverrides updater;
    /// Widens the interface's permissions for what only the test build carries.
    std::function<void(framework::permissions::PermissionConfig&)> widen_permissions;
    /// Changes the manifest's windows before any opens (the harness's page address, its size).
    std::function<void(std::vector<framework::WindowConfig>&)> adjust_windows;
};

/// The hooks of this build: the test build's from src/testing, none in the product.
TestHooks build_test_hooks();

}  // namespace devodiz::lib
