#include "framework/plugins/opener.hpp"

#include "framework/app.hpp"
#include "framework/gobject_ptr.hpp"
#include "framework/plugins/plugin_commands.hpp"
#include "runtime/child_process.hpp"
#include "runtime/runtime.hpp"
#include "text/ascii_case.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace devodiz::framework::plugins {

namespace {

constexpr std::string_view k_link_script = R"JS(
(() => {
  'use strict';
  const bridge = window.__DEVODIZ__;
  if (!bridge || window.__DEVODIZ_OPENER__) return;
  Object.defineProperty(window, '__DEVODIZ_OPENER__', { value: true });
  const external = /^(https?:|mailto:|tel:)/i;
  window.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const path = typeof e.composedPath === 'function' ? e.composedPath() : [];
    const link = path.find((el) => el instanceof Element && el.tagName === 'A');
    if (!link || !link.href) return;
    const wantsNewWindow = link.target === '_blank' || e.ctrlKey || e.shiftKey;
    if (!wantsNewWindow || !external.test(link.href)) return;
    e.preventDefault();
    bridge.invoke('plugin:opener|open_url', { url: link.href }).catch((err) => console.error(err));
  });
})();
)JS";

}  // namespace

bool is_external_link_scheme(std::string_view url) {
    const std::string lower = text::ascii_lower(url.substr(0, 8));
    return lower.starts_with("http:") || lower.starts_with("https:") ||
           lower.starts_with("mailto:") || lower.starts_with("tel:");
}

std::string OpenerPlugin::init_script() const {
    return std::string(k_link_script);
}

namespace {

// Asks the desktop's file manager to show the item selected; without one, opens its folder.
void reveal(const std::string& path, const Resolver& resolver) {
    GObjectPtr<GFile> file = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
    GCharPtr uri(g_file_get_uri(file.get()));
    const auto bus =
        GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (bus) {
        GVariantBuilder items;
        g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
        g_variant_builder_add(&items, "s", uri.get());
        const auto reply = GVariantPtr::adopt(g_dbus_connection_call_sync(
            bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &items, ""),
            nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr));
        if (reply) {
            resolver.resolve(nullptr);
            return;
        }
    }
    const auto slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (auto pid = runtime::spawn_detached({"xdg-open", folder}); !pid) {
        resolver.reject(pid.error());
        return;
    }
    resolver.resolve(nullptr);
}

std::vector<std::string> reveal_paths(const nlohmann::json& args) {
    std::vector<std::string> out;
    if (auto p = args.find("path"); p != args.end() && p->is_string()) {
        out.push_back(p->get<std::string>());
    }
    if (auto ps = args.find("paths"); ps != args.end() && ps->is_array()) {
        for (const auto& p : *ps) {
            if (p.is_string()) {
                out.push_back(p.get<std::string>());
            }
        }
    }
    return out;
}

void reveal_item_in_dir(Invoke& invoke, AppHandle& app) {
    const auto paths = reveal_paths(invoke.args);
    if (paths.empty()) {
        invoke.resolver.reject(
            "invalid args `paths` for command `reveal_item_in_dir`: expected a path");
        return;
    }
    // Only existing, absolute paths; the file manager shows, it never runs anything.
    const std::string& path = paths.front();
    if (!path.starts_with("/") || !g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
        invoke.resolver.reject("the path does not exist: " + path);
        return;
    }
    auto queued = app.runtime().post_blocking(
        runtime::Lane::files, [path, resolver = invoke.resolver] { reveal(path, resolver); });
    if (!queued) {
        invoke.resolver.reject(queued.error());
    }
}

void open_url(Invoke& invoke, AppHandle& app) {
    auto url = invoke.args.find("url");
    if (url == invoke.args.end() || !url->is_string()) {
        invoke.resolver.reject("invalid args `url` for command `open_url`: expected a string");
        return;
    }
    const std::string& text = url->get_ref<const std::string&>();
    // Only web, mail and phone addresses; a leading '-' could be taken for an option.
    if (!is_external_link_scheme(text)) {
        invoke.resolver.reject("Not allowed to open url " + text);
        return;
    }
    const auto& authority = app.context().permissions;
    if (!invoke.scope || !authority) {
        invoke.resolver.reject("Not allowed to open url " + text);
        return;
    }
    if (auto allowed = authority->check_url(*invoke.scope, text); !allowed) {
        invoke.resolver.reject("Not allowed to open url " + text);
        return;
    }
    if (auto pid = runtime::spawn_detached({"xdg-open", text}); !pid) {
        invoke.resolver.reject(pid.error());
        return;
    }
    invoke.resolver.resolve(nullptr);
}

using OpenerCommand = PluginCommand<void (*)(Invoke& invoke, AppHandle& app)>;
constexpr OpenerCommand k_opener_commands[] = {
    {"reveal_item_in_dir", reveal_item_in_dir},
    {"open_url", open_url},
};
static_assert(plugin_names_unique(k_opener_commands));

}  // namespace

void OpenerPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    const auto* row = find_plugin_command(k_opener_commands, command);
    if (!row) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    row->run(invoke, app);
}

}  // namespace devodiz::framework::plugins
