// The bare engine the shell is measured against: one GTK window with one WebKit view, the
// interface's build output served from disk through a scheme of its own, and a script-message
// handler with reply that answers each call. No framework: what this program costs is what the
// engine alone costs for the same page in the same window.
//
//   webkit_probe invoke|paint|memory DIST_DIR [--bridge-wire]
//
// It injects the shell's benchmark page script and prints the same "bench <name> <value>" lines.
// With --bridge-wire each call travels as the shell's bridge sends it (a mark and the token, then
// JSON text, checked and decoded natively, the answer written back as JSON text), which tells the
// cost of that message format apart from the cost of the shell's own machinery.

#include "framework/gobject_ptr.hpp"
#include "lib/rendering_env.hpp"
#include "support/bench_page_script.hpp"
#include "support/bench_session.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using devodiz::bench::BenchMode;
using devodiz::bench::BenchSession;
using devodiz::framework::GCharPtr;
using devodiz::framework::GErrorPtr;
using devodiz::framework::GObjectPtr;

constexpr std::string_view k_scheme = "probe";
constexpr std::string_view k_origin = "probe://localhost";
// The shell's main window as its manifest describes it.
constexpr int k_window_width = 1000;  // logical px, before going fullscreen
constexpr int k_window_height = 800;  // logical px, before going fullscreen

constexpr devodiz::bench::BenchPageHooks k_hooks{
    .call =
        "((h) => (i) => h.postMessage(JSON.stringify({ i })).then((text) => JSON.parse(text)))"
        "(window.webkit.messageHandlers.echo)",
    .report =
        "((h) => (name, value) => h.postMessage(JSON.stringify({ name, value })))"
        "(window.webkit.messageHandlers.report)",
};

// The bridge's message and answer, minus everything behind them: a call is a mark, the token and
// the JSON text of [command, arguments]; the answer is JSON text.
constexpr std::string_view k_wire_token = "0123456789abcdef0123456789abcdef";
constexpr devodiz::bench::BenchPageHooks k_bridge_wire_hooks{
    .call =
        "((h) => (i) => h.postMessage('\\x04' + '0123456789abcdef0123456789abcdef' + "
        "JSON.stringify(['test_echo', { i }]))"
        ".then((text) => JSON.parse(text), (e) => { throw String(e); }))"
        "(window.webkit.messageHandlers.bridge)",
    .report = k_hooks.report,
};

std::string_view mime_type_of(std::string_view path) {
    struct Entry {
        std::string_view suffix;
        std::string_view type;
    };
    static constexpr Entry k_types[] = {
        {".html", "text/html"},        {".js", "text/javascript"},    {".mjs", "text/javascript"},
        {".css", "text/css"},          {".json", "application/json"}, {".svg", "image/svg+xml"},
        {".png", "image/png"},         {".woff2", "font/woff2"},      {".woff", "font/woff"},
        {".wasm", "application/wasm"},
    };
    for (const auto& e : k_types) {
        if (path.ends_with(e.suffix)) {
            return e.type;
        }
    }
    return "application/octet-stream";
}

/// A file below `root` for a URL path; nothing for a path that climbs out of it.
std::optional<std::filesystem::path> file_for(const std::filesystem::path& root,
                                              std::string_view url_path) {
    while (!url_path.empty() && url_path.front() == '/') {
        url_path.remove_prefix(1);
    }
    const std::filesystem::path relative =
        std::filesystem::path(url_path.empty() ? "index.html" : std::string(url_path))
            .lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return root / relative;
}

class Probe {
  public:
    Probe(BenchMode mode, std::filesystem::path dist, bool bridge_wire)
        : dist_(std::move(dist)),
          bridge_wire_(bridge_wire),
          session_(mode, [this](int status) { quit(status); }) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    ~Probe() {
        if (window_) {
            gtk_widget_destroy(window_);
        }
    }

    int run() {
        // The same engine settings the shell makes, in the same order.
        context_ = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new());
        webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        const std::string scheme(k_scheme);
        webkit_web_context_register_uri_scheme(context_.get(), scheme.c_str(),
                                               &Probe::on_scheme_request, this, nullptr);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
        session_.mark("setup");

        content_ = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
        const std::string script = devodiz::bench::bench_page_script(
            session_.mode(), bridge_wire_ ? k_bridge_wire_hooks : k_hooks);
        WebKitUserScript* user_script =
            webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_.get(), user_script);
        webkit_user_script_unref(user_script);
        webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(),
                                                                               "echo", nullptr);
        webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(),
                                                                               "report", nullptr);
        webkit_user_content_manager_register_script_message_handler_with_reply(content_.get(),
                                                                               "bridge", nullptr);
        g_signal_connect(content_.get(), "script-message-with-reply-received::echo",
                         G_CALLBACK(&Probe::on_echo), this);
        g_signal_connect(content_.get(), "script-message-with-reply-received::report",
                         G_CALLBACK(&Probe::on_report), this);
        g_signal_connect(content_.get(), "script-message-with-reply-received::bridge",
                         G_CALLBACK(&Probe::on_bridge_message), nullptr);

        GtkWidget* view_widget =
            GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                    "user-content-manager", content_.get(), nullptr));
        view_ = GObjectPtr<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(view_widget)));
        WebKitSettings* settings = webkit_web_view_get_settings(view_.get());
        webkit_settings_set_enable_developer_extras(settings, FALSE);
        webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
        webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
        GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view_.get(), &clear);
        g_signal_connect(view_.get(), "web-process-terminated",
                         G_CALLBACK(&Probe::on_web_process_terminated), this);
        g_signal_connect(view_.get(), "load-changed", G_CALLBACK(&Probe::on_load_changed), this);

        // The same window the shell opens: undecorated, transparent, centred, then fullscreen.
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWindow* w = GTK_WINDOW(window_);
        gtk_window_set_title(w, "DevodIZ");
        gtk_window_set_default_size(w, k_window_width, k_window_height);
        gtk_window_set_decorated(w, FALSE);
        gtk_window_set_position(w, GTK_WIN_POS_CENTER);
        if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window_))) {
            gtk_widget_set_visual(window_, rgba);
        }
        gtk_widget_set_app_paintable(window_, TRUE);
        gtk_container_add(GTK_CONTAINER(window_), view_widget);
        webkit_web_view_load_uri(view_.get(), (std::string(k_origin) + "/index.html").c_str());
        gtk_window_fullscreen(w);
        gtk_widget_show_all(window_);

        gtk_main();
        return status_;
    }

  private:
    void quit(int status) {
        status_ = status;
        gtk_main_quit();
    }

    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
        auto& probe = *static_cast<Probe*>(self);
        const char* path = webkit_uri_scheme_request_get_path(request);
        auto file_path = file_for(probe.dist_, path ? path : "/");
        std::error_code ec;
        const auto size = file_path ? std::filesystem::file_size(*file_path, ec) : 0;
        if (!file_path || ec) {
            GErrorPtr error;
            g_set_error(error.out(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no file for %s",
                        path ? path : "/");
            webkit_uri_scheme_request_finish_error(request, error.get());
            return;
        }
        auto file = GObjectPtr<GFile>::adopt(g_file_new_for_path(file_path->c_str()));
        GErrorPtr error;
        auto stream =
            GObjectPtr<GFileInputStream>::adopt(g_file_read(file.get(), nullptr, error.out()));
        if (!stream) {
            webkit_uri_scheme_request_finish_error(request, error.get());
            return;
        }
        auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(
            G_INPUT_STREAM(stream.get()), static_cast<gint64>(size)));
        webkit_uri_scheme_response_set_content_type(
            response.get(), std::string(mime_type_of(file_path->native())).c_str());
        // The same headers the shell's scheme sends: they decide what the engine caches.
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Access-Control-Allow-Origin",
                                    std::string(k_origin).c_str());
        soup_message_headers_append(headers, "Cache-Control", "no-store");
        webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
        webkit_uri_scheme_request_finish_with_response(request, response.get());
    }

    static gboolean on_echo(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer) {
        webkit_script_message_reply_return_value(reply, value);
        return TRUE;
    }

    static gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value,
                                      WebKitScriptMessageReply* reply, gpointer) {
        GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
        std::string_view received = text.get() ? std::string_view(text.get()) : std::string_view();
        nlohmann::json call;
        if (received.starts_with('\x04') && received.substr(1).starts_with(k_wire_token)) {
            received.remove_prefix(1 + k_wire_token.size());
            call = nlohmann::json::parse(received.begin(), received.end(), nullptr, false);
        }
        if (!call.is_array() || call.size() != 2 || !call[0].is_string() || !call[1].is_object()) {
            webkit_script_message_reply_return_error_message(reply, "Malformed bridge message");
            return TRUE;
        }
        auto answer = GObjectPtr<JSCValue>::adopt(
            jsc_value_new_string(jsc_value_get_context(value), call[1].dump().c_str()));
        webkit_script_message_reply_return_value(reply, answer.get());
        return TRUE;
    }

    static gboolean on_report(WebKitUserContentManager*, JSCValue* value,
                              WebKitScriptMessageReply* reply, gpointer self) {
        auto& probe = *static_cast<Probe*>(self);
        if (!jsc_value_is_string(value)) {
            webkit_script_message_reply_return_error_message(reply, "a report must be JSON text");
            return TRUE;
        }
        GCharPtr text(jsc_value_to_string(value));
        const auto message = nlohmann::json::parse(text.get(), nullptr, false);
        if (!message.is_object() || !message.contains("name") || !message["name"].is_string()) {
            webkit_script_message_reply_return_error_message(reply, "a report needs a name");
            return TRUE;
        }
        auto done = probe.session_.on_report(message["name"].get_ref<const std::string&>(),
                                             message.value("value", nlohmann::json()));
        if (!done) {
            webkit_script_message_reply_return_error_message(reply, done.error().c_str());
            return TRUE;
        }
        auto null = GObjectPtr<JSCValue>::adopt(jsc_value_new_null(jsc_value_get_context(value)));
        webkit_script_message_reply_return_value(reply, null.get());
        return TRUE;
    }

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        auto& probe = *static_cast<Probe*>(self);
        if (event == WEBKIT_LOAD_COMMITTED) {
            probe.session_.mark("committed");
        } else if (event == WEBKIT_LOAD_FINISHED) {
            probe.session_.mark("loaded");
        }
    }

    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                          gpointer self) {
        std::fprintf(stderr, "webkit_probe: the web process ended\n");
        static_cast<Probe*>(self)->quit(1);
    }

    std::filesystem::path dist_;
    bool bridge_wire_;
    BenchSession session_;
    GObjectPtr<WebKitWebContext> context_;
    GObjectPtr<WebKitUserContentManager> content_;
    GObjectPtr<WebKitWebView> view_;
    GtkWidget* window_ = nullptr;  // owned: destroyed with the probe
    int status_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const bool bridge_wire = argc == 4 && std::string_view(argv[3]) == "--bridge-wire";
    const auto mode =
        argc == 3 || bridge_wire ? devodiz::bench::parse_bench_mode(argv[1]) : std::nullopt;
    if (!mode) {
        std::fprintf(stderr, "usage: webkit_probe invoke|paint|memory DIST_DIR [--bridge-wire]\n");
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(argv[2]) / "index.html", ec)) {
        std::fprintf(stderr, "webkit_probe: %s has no index.html\n", argv[2]);
        return 2;
    }
    devodiz::lib::prepare_rendering_environment();
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "webkit_probe: no display\n");
        return 1;
    }
    g_set_prgname("webkit-probe");
    int status = 0;
    {
        Probe probe(*mode, argv[2], bridge_wire);
        status = probe.run();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // Like the shell: the web processes end with this one.
    ::_exit(status);
}
