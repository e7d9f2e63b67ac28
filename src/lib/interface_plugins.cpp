#include "lib/interface_plugins.hpp"

#include "framework/plugins/clipboard_plugin.hpp"
#include "framework/plugins/dialog_plugin.hpp"
#include "framework/plugins/event_plugin.hpp"
#include "framework/plugins/fs_plugin.hpp"
#include "framework/plugins/http_plugin.hpp"
#include "framework/plugins/path_plugin.hpp"
#include "framework/plugins/process_plugin.hpp"
#include "framework/plugins/updater_plugin.hpp"

#include <cstdlib>
#include <sstream>

namespace devodiz::lib {
namespace {

using framework::plugins::FileDialogRequest;

framework::plugins::ScriptedPicker test_picker() {
#ifdef DEVODIZ_TEST_BUILD
    // The harness cannot click through a file chooser: DEVODIZ_TEST_DIALOG_PICK holds the
    // answer, one path per line ("" for a cancelled dialog). Test builds only.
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
#else
    return {};
#endif
}

framework::plugins::UpdaterOverrides updater_overrides() {
    framework::plugins::UpdaterOverrides overrides;
#ifdef DEVODIZ_TEST_BUILD
    // The end-to-end test serves updates from a loopback server with a certificate of its own
    // authority, signed with a key made for the run. Certificate checks stay on. Test builds
    // only: the product always uses the manifest's endpoint, key and the system's authorities.
    // Without the test's endpoint a test build asks no server at all: tests reach only
    // loopback addresses.
    const char* endpoint = std::getenv("DEVODIZ_TEST_UPDATER_ENDPOINT");
    overrides.endpoint = endpoint ? endpoint : "";
    if (const char* pubkey = std::getenv("DEVODIZ_TEST_UPDATER_PUBKEY")) {
        overrides.pubkey = pubkey;
    }
    if (const char* ca_file = std::getenv("DEVODIZ_TEST_UPDATER_CA_FILE")) {
        overrides.ca_file = ca_file;
    }
#endif
    return overrides;
}

}  // namespace

void add_interface_plugins(framework::AppBuilder& builder) {
    builder.plugin(std::make_unique<framework::plugins::HttpPlugin>());
    builder.plugin(std::make_unique<framework::plugins::FsPlugin>());
    builder.plugin(std::make_unique<framework::plugins::ClipboardPlugin>());
    builder.plugin(std::make_unique<framework::plugins::DialogPlugin>(test_picker()));
    builder.plugin(std::make_unique<framework::plugins::ProcessPlugin>());
    builder.plugin(std::make_unique<framework::plugins::PathPlugin>());
    builder.plugin(std::make_unique<framework::plugins::EventPlugin>());
    builder.plugin(std::make_unique<framework::plugins::UpdaterPlugin>(updater_overrides()));
}

}  // namespace devodiz::lib
