#include "framework/plugins/event_plugin.hpp"

#include "framework/app.hpp"
#include "framework/app_core.hpp"
#include "framework/event_name.hpp"
#include "framework/plugins/plugin_args.hpp"

namespace devodiz::framework::plugins {

void EventPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    if (command == "listen" || command == "unlisten") {
        auto name = text_arg(invoke.args, "event", command);
        if (!name) {
            invoke.resolver.reject(name.error());
            return;
        }
        if (auto ok = validate_event_name(*name); !ok) {
            invoke.resolver.reject(ok.error());
            return;
        }
        invoke.resolver.resolve(nullptr);
        return;
    }
    auto name = text_arg(invoke.args, "event", command);
    if (!name) {
        invoke.resolver.reject(name.error());
        return;
    }
    nlohmann::json payload = invoke.args.value("payload", nlohmann::json());
    if (command == "emit") {
        auto sent = app.core()->emit_from_page(invoke.webview_label, invoke.window_label,
                                               invoke.page_url, *name, std::move(payload));
        sent ? invoke.resolver.resolve(nullptr) : invoke.resolver.reject(sent.error());
        return;
    }
    if (command == "emit_to") {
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
        auto sent = app.emit_to(target, *name, payload);
        sent ? invoke.resolver.resolve(nullptr) : invoke.resolver.reject(sent.error());
        return;
    }
    invoke.resolver.reject("Command plugin:event|" + std::string(command) + " not found");
}

}  // namespace devodiz::framework::plugins
