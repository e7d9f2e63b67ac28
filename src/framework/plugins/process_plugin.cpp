#include "framework/plugins/process_plugin.hpp"

#include "framework/app.hpp"
#include "framework/plugins/plugin_commands.hpp"

namespace devodiz::framework::plugins {
namespace {

void exit_app(Invoke& invoke, AppHandle& app) {
    int code = 0;
    if (auto c = invoke.args.find("code"); c != invoke.args.end() && !c->is_null()) {
        if (!c->is_number_integer()) {
            invoke.resolver.reject("invalid args `code` for command `exit`: expected i32");
            return;
        }
        code = c->get<int>();
    }
    invoke.resolver.resolve(nullptr);
    app.exit(code);
}

void restart_app(Invoke& invoke, AppHandle& app) {
    invoke.resolver.resolve(nullptr);
    app.restart();
}

using ProcessCommand = PluginCommand<void (*)(Invoke& invoke, AppHandle& app)>;
constexpr ProcessCommand k_process_commands[] = {
    {"exit", exit_app},
    {"restart", restart_app},
};
static_assert(plugin_names_unique(k_process_commands));

}  // namespace

void ProcessPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    const auto* row = find_plugin_command(k_process_commands, command);
    if (!row) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    row->run(invoke, app);
}

}  // namespace devodiz::framework::plugins
