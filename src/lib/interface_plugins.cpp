#include "lib/interface_plugins.hpp"

#include "framework/plugins/clipboard_plugin.hpp"
#include "framework/plugins/dialog_plugin.hpp"
#include "framework/plugins/event_plugin.hpp"
#include "framework/plugins/fs_plugin.hpp"
#include "framework/plugins/http_plugin.hpp"
#include "framework/plugins/path_plugin.hpp"
#include "framework/plugins/process_plugin.hpp"
#include "framework/plugins/updater_plugin.hpp"

namespace devodiz::lib {

void add_interface_plugins(framework::AppBuilder& builder, const TestHooks& hooks) {
    builder.plugin(std::make_unique<framework::plugins::HttpPlugin>());
    builder.plugin(std::make_unique<framework::plugins::FsPlugin>());
    builder.plugin(std::make_unique<framework::plugins::ClipboardPlugin>());
    builder.plugin(std::make_unique<framework::plugins::DialogPlugin>(hooks.dialog_picker));
    builder.plugin(std::make_unique<framework::plugins::ProcessPlugin>());
    builder.plugin(std::make_unique<framework::plugins::PathPlugin>());
    builder.plugin(std::make_unique<framework::plugins::EventPlugin>());
    builder.plugin(std::make_unique<framework::plugins::UpdaterPlugin>(hooks.updater));
}

}  // namespace devodiz::lib
