#include "framework/plugins/event_plugin.hpp"

#include "framework/app.hpp"
#include "framework/app_core.hpp"
#include "framework/event_name.hpp"
#include "framework/plugins/plugin_args.hpp"
#include "framework/plugins/plugin_commands.hpp"

namespace devodiz::framework::plugins {
namespace {

// Listening is the page's own business; the call only checks the name.
void listen(const std::string& event, Invoke& invoke, AppHandle&) {
    if (auto ok = validate_event_name(event); !ok) {
        invoke.resolver.reject(ok.error());
        return;
    }
    invoke.resolver.resolve(nullptr);
}

void emit(const std::string& event, Invoke& invoke, AppHandle& app) {
    nlohmann::json payload = invoke.args.value("payload", nlohmann::json());
    auto sent = app.core()->emit_from_page(invoke.webview_label, invoke.window_label,
                                           invoke.page_url, event, std::move(payload));
    sent ? invoke.resolver.resolve(nullptr) : invoke.resolver.reject(sent.error());
}

void emit_to(const std::string& event, Invoke& invoke, AppHandle& app) {
    nlohmann::json payload = invoke.args.value("payload", nlohmann::json());
    std::string target;
    if (auto t = invoke.args.find("target"); t != invoke.args.end()) {
        if (t->is_string()) {
            target = t->get<std::string>();
        } else if (t->is_object() && t->contains("label") && (*t)["label"].is_string()) {
            target = (*t)["label"].get<std::string>();
        }
    }
    if (target.empty()) {
        invoke.resolver.reject(
            "invalid args `target` for command `emit_to`: expected a web-view label");
        return;
    }
    auto sent = app.emit_to(target, event, payload);
    sent ? invoke.resolver.resolve(nullptr) : invoke.resolver.reject(sent.error());
}

using EventCommand =
    PluginCommand<void (*)(const std::string& event, Invoke& invoke, AppHandle& app)>;
constexpr EventCommand k_event_commands[] = {
    {"listen", listen},
    {"unlisten", listen},
    {"emit", emit},
    {"emit_to", emit_to},
};
static_assert(plugin_names_unique(k_event_commands));

}  // namespace

void EventPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    // Every command names its event, so that is checked first, as for an unknown command.
    auto event = text_arg(invoke.args, "event", command);
    if (!event) {
        invoke.resolver.reject(event.error());
        return;
    }
    const auto* row = find_plugin_command(k_event_commands, command);
    if (!row) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    row->run(*event, invoke, app);
}

}  // namespace devodiz::framework::plugins
