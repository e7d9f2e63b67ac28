#include "framework/plugins/clipboard_plugin.hpp"

#include "framework/plugins/plugin_args.hpp"

#include <gtk/gtk.h>

namespace devodiz::framework::plugins {
namespace {

void on_text(GtkClipboard*, const gchar* text, gpointer data) {
    std::unique_ptr<Resolver> resolver(static_cast<Resolver*>(data));
    resolver->resolve(text ? std::string(text) : std::string());
}

}  // namespace

void ClipboardPlugin::handle(std::string_view command, Invoke invoke, AppHandle&) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);  // owned by GTK
    if (command == "write_text") {
        auto text = text_arg(invoke.args, "text", "write_text");
        if (!text) {
            invoke.resolver.reject(text.error());
            return;
        }
        gtk_clipboard_set_text(clipboard, text->c_str(), static_cast<gint>(text->size()));
        // Hand the text to a clipboard manager, where there is one, so it outlives us.
        gtk_clipboard_set_can_store(clipboard, nullptr, 0);
        gtk_clipboard_store(clipboard);
        invoke.resolver.resolve(nullptr);
        return;
    }
    if (command == "read_text") {
        gtk_clipboard_request_text(clipboard, &on_text, new Resolver(invoke.resolver));
        return;
    }
    invoke.resolver.reject("Command plugin:clipboard-manager|" + std::string(command) +
                           " not found");
}

}  // namespace devodiz::framework::plugins
