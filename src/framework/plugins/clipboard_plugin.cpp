#include "framework/plugins/clipboard_plugin.hpp"

#include "framework/plugins/plugin_args.hpp"
#include "framework/plugins/plugin_commands.hpp"

#include <gtk/gtk.h>

namespace devodiz::framework::plugins {
namespace {

GtkClipboard* desktop_clipboard() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);  // owned by GTK
}

void on_text(GtkClipboard*, const gchar* text, gpointer data) {
    std::unique_ptr<Resolver> resolver(static_cast<Resolver*>(data));
    resolver->resolve(text ? std::string(text) : std::string());
}

void write_text(Invoke& invoke) {
    auto text = text_arg(invoke.args, "text", "write_text");
    if (!text) {
        invoke.resolver.reject(text.error());
        return;
    }
    GtkClipboard* clipboard = desktop_clipboard();
    gtk_clipboard_set_text(clipboard, text->c_str(), static_cast<gint>(text->size()));
    // Hand the text to a clipboard manager, where there is one, so it outlives us.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
    gtk_clipboard_store(clipboard);
    invoke.resolver.resolve(nullptr);
}

void read_text(Invoke& invoke) {
    gtk_clipboard_request_text(desktop_clipboard(), &on_text, new Resolver(invoke.resolver));
}

using ClipboardCommand = PluginCommand<void (*)(Invoke& invoke)>;
constexpr ClipboardCommand k_clipboard_commands[] = {
    {"write_text", write_text},
    {"read_text", read_text},
};
static_assert(plugin_names_unique(k_clipboard_commands));

}  // namespace

void ClipboardPlugin::handle(std::string_view command, Invoke invoke, AppHandle&) {
    const auto* row = find_plugin_command(k_clipboard_commands, command);
    if (!row) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    row->run(invoke);
}

}  // namespace devodiz::framework::plugins
