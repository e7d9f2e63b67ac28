#include "framework/plugins/dialog_plugin.hpp"

#include "framework/app.hpp"
#include "framework/gobject_ptr.hpp"
#include "framework/plugins/plugin_commands.hpp"
#include "framework/window.hpp"

#include <gtk/gtk.h>

#include <memory>

namespace devodiz::framework::plugins {
namespace {

using nlohmann::json;

struct PendingPick {
    FileDialogRequest request;
    bool recursive = false;
    AppHandle app;
    Resolver resolver;
};

void settle_pick(const PendingPick& pick, std::optional<std::vector<std::string>> paths) {
    if (!paths || paths->empty()) {
        pick.resolver.resolve(nullptr);
        return;
    }
    if (const auto& authority = pick.app.context().permissions) {
        for (const auto& p : *paths) {
            authority->admit(p, pick.request.directory && pick.recursive);
        }
    }
    if (pick.request.multiple && !pick.request.save) {
        pick.resolver.resolve(json(*paths));
    } else {
        pick.resolver.resolve(paths->front());
    }
}

void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<PendingPick> pick(static_cast<PendingPick*>(data));
    // The dialog's own reference, taken when it was made, ends with its answer.
    const auto owned = GObjectPtr<GtkNativeDialog>::adopt(dialog);
    std::optional<std::vector<std::string>> paths;
    if (response == GTK_RESPONSE_ACCEPT) {
        paths.emplace();
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
        for (GSList* f = files; f; f = f->next) {
            paths->emplace_back(static_cast<char*>(f->data));
        }
        g_slist_free_full(files, g_free);
    }
    settle_pick(*pick, std::move(paths));
}

GtkWindow* parent_of(const AppHandle& app, const Invoke& invoke) {
    Window* w = app.window(invoke.window_label);
    return w ? w->gtk_window() : nullptr;
}

void show_file_dialog(const AppHandle& app, const Invoke& invoke, PendingPick* pick) {
    const FileDialogRequest& r = pick->request;
    const GtkFileChooserAction action = r.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : r.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                      : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(r.title.empty() ? nullptr : r.title.c_str(),
                                    parent_of(app, invoke), action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, r.multiple && !r.save ? TRUE : FALSE);
    if (r.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    }
    if (!r.default_path.empty()) {
        if (r.save && !g_file_test(r.default_path.c_str(), G_FILE_TEST_IS_DIR)) {
            gtk_file_chooser_set_filename(chooser, r.default_path.c_str());
        } else {
            gtk_file_chooser_set_current_folder(chooser, r.default_path.c_str());
        }
    }
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(on_file_response), pick);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void on_message_response(GtkDialog* dialog, gint, gpointer data) {
    std::unique_ptr<Resolver> resolver(static_cast<Resolver*>(data));
    gtk_widget_destroy(GTK_WIDGET(dialog));
    resolver->resolve(nullptr);
}

}  // namespace

void DialogPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    using Run = void (DialogPlugin::*)(std::string_view, Invoke, AppHandle&);
    static constexpr PluginCommand<Run> k_commands[] = {
        {"open", &DialogPlugin::pick_file},
        {"save", &DialogPlugin::pick_file},
        {"message", &DialogPlugin::show_message},
    };
    static_assert(plugin_names_unique(k_commands));
    const auto* row = find_plugin_command(k_commands, command);
    if (!row) {
        invoke.resolver.reject(plugin_command_missing(name(), command));
        return;
    }
    (this->*row->run)(command, std::move(invoke), app);
}

void DialogPlugin::pick_file(std::string_view command, Invoke invoke, AppHandle& app) {
    const json options = invoke.args.value("options", json::object());
    if (!options.is_object()) {
        invoke.resolver.reject("invalid args `options` for command `" + std::string(command) +
                               "`: expected an object");
        return;
    }
    auto pick = std::make_unique<PendingPick>(
        PendingPick{{}, options.value("recursive", false), app, invoke.resolver});
    pick->request.save = command == "save";
    pick->request.directory = !pick->request.save && options.value("directory", false);
    pick->request.multiple = options.value("multiple", false);
    pick->request.title = options.value("title", "");
    pick->request.default_path = options.value("defaultPath", "");
    if (scripted_) {
        if (auto answer = scripted_(pick->request)) {
            settle_pick(*pick, std::move(answer));
            return;
        }
    }
    show_file_dialog(app, invoke, pick.release());
}

void DialogPlugin::show_message(std::string_view, Invoke invoke, AppHandle& app) {
    auto message = invoke.args.find("message");
    if (message == invoke.args.end() || !message->is_string()) {
        invoke.resolver.reject(
            "invalid args `message` for command `message`: command message missing required "
            "key message");
        return;
    }
    const std::string kind = invoke.args.value("kind", "info");
    const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                                : kind == "warning" ? GTK_MESSAGE_WARNING
                                                    : GTK_MESSAGE_INFO;
    GtkWidget* dialog =
        gtk_message_dialog_new(parent_of(app, invoke), GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s",
                               message->get_ref<const std::string&>().c_str());
    if (auto title = invoke.args.find("title"); title != invoke.args.end() && title->is_string()) {
        gtk_window_set_title(GTK_WINDOW(dialog), title->get_ref<const std::string&>().c_str());
    }
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response),
                     new Resolver(invoke.resolver));
    gtk_widget_show(dialog);
}

}  // namespace devodiz::framework::plugins
