// The test build's hooks: what the harness asks for through the environment, read once at start.
#include "lib/test_hooks.hpp"

#include "support/bench_hooks.hpp"
#include "testing/dispatch_probe.hpp"
#include "testing/environment_seams.hpp"
#include "testing/harness_windows.hpp"
#include "testing/test_commands.hpp"

#include <cstdlib>
#include <sstream>
#include <string_view>

namespace devodiz::lib {
namespace {

using framework::plugins::FileDialogRequest;

bool switched_on(const char* name) {
    const char* v = std::getenv(name);
    return v && std::string_view(v) == "1";
}

// The harness cannot click through a file chooser: DEVODIZ_TEST_DIALOG_PICK holds the answer,
// one path per line ("" for a cancelled dialog).
framework::plugins::ScriptedPicker dialog_picker() {
    return [](const FileDialogRequest&) -> std::optional<std::vector<std::string>> {
        const char* pick = std::getenv("DEVODIZ_TEST_DIALOG_PICK");
        if (!pick) {
            return std::nullopt;
        }
        std::vector<std::string> paths;
        std::istringstream lines(pick);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) {
                paths.push_back(line);
            }
        }
        return paths;
    };
}

// The end-to-end test serves updates from a loopback server with a certificate of its own
// authority, signed with a key made for the run. Certificate checks stay on. Without the test's
// endpoint a test build asks no server at all: tests reach only loopback addresses.
framework::plugins::UpdaterOverrides updater_overrides() {
    framework::plugins::UpdaterOverrides overrides;
    const char* endpoint = std::getenv("DEVODIZ_TEST_UPDATER_ENDPOINT");
    overrides.endpoint = endpoint ? endpoint : "";
    if (const char* pubkey = std::getenv("DEVODIZ_TEST_UPDATER_PUBKEY")) {
        overrides.pubkey = pubkey;
    }
    if (const char* ca_file = std::getenv("DEVODIZ_TEST_UPDATER_CA_FILE")) {
        overrides.ca_file = ca_file;
    }
    return overrides;
}

void widen_permissions(framework::permissions::PermissionConfig& config) {
    // No suite may reach a public host, whatever a page or a scope names.
    config.loopback_only = true;
    // The harness drives child views through the test commands.
    config.any_own_page_prefix = "test_";
    for (auto& set : config.sets) {
        if (set.name == "app-windows") {
            set.grants.push_back(framework::permissions::Grant{"plugin:bench|report", ""});
        }
    }
}

}  // namespace

TestHooks build_test_hooks() {
    auto probe = std::make_shared<testing::DispatchProbe>();
    TestHooks hooks;
    hooks.accept_automation = true;
    // Let the harness prove the start-up failure paths without a broken binary.
    hooks.fail_context = switched_on("DEVODIZ_TEST_FAIL_CONTEXT");
    hooks.hide_own_path = switched_on("DEVODIZ_TEST_HIDE_SELF_EXE");
    hooks.refuse_tracker_thread = switched_on("DEVODIZ_TEST_FAIL_TRACKER_THREAD");
    hooks.request_stall_timeout = testing::request_stall_from_environment();
    hooks.device_seams = testing::device_seams_from_environment;
    hooks.extend_app = [probe](framework::AppBuilder& builder) {
        builder.plugin(bench::make_bench_plugin());
        builder.manage(probe);
    };
    hooks.unlisted_command = testing::dispatch_test_command;
    hooks.dispatch_interceptor = probe;
    hooks.dialog_picker = dialog_picker();
    hooks.updater = updater_overrides();
    hooks.widen_permissions = widen_permissions;
    hooks.adjust_windows = testing::adjust_windows_from_environment;
    return hooks;
}

}  // namespace devodiz::lib
