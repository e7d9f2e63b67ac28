#include "lib/interface_plugins.hpp"

#include "framework/plugins/clipboard_plugin.hpp"
#include "framework/plugins/dialog_plugin.hpp"
#include "framework/plugins/event_plugin.hpp"
#include "framework/plugins/fs_plugin.hpp"
#include "framework/plugins/http_plugin.hpp"
#include "framework/plugins/path_plugin.hpp"
#include "framework/plugins/process_plugin.hpp"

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

}  // namespace

void add_interface_plugins(framework::AppBuilder& builder) {
    builder.plugin(std::make_unique<framework::plugins::HttpPlugin>());
    builder.plugin(std::make_unique<framework::plugins::FsPlugin>());
    builder.plugin(std::make_unique<framework::plugins::ClipboardPlugin>());
    builder.plugin(std::make_unique<framework::plugins::DialogPlugin>(test_picker()));
    builder.plugin(std::make_unique<framework::plugins::ProcessPlugin>());
    builder.plugin(std::make_unique<framework::plugins::PathPlugin>());
    builder.plugin(std::make_unique<framework::plugins::EventPlugin>());
}

}  // namespace devodiz::lib
