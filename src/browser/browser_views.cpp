#include "browser/browser_views.hpp"

#include "browser/page_script.hpp"
#include "browser/pending_reads.hpp"
#include "browser/read_reply.hpp"
#include "framework/gobject_ptr.hpp"
#include "framework/webview.hpp"

namespace devodiz::browser {
namespace {

// What a view's answer handler knows: the view it belongs to, as the native side named it.
struct AnswerRoute {
    std::string label;
    std::weak_ptr<PendingReads> reads;
};

void on_script_message_received(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer data) {
    const auto* route = static_cast<const AnswerRoute*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);  // owned by the result
    if (!jsc_value_is_string(value)) {
        return;
    }
    framework::GCharPtr text(jsc_value_to_string(value));
    auto reply = parse_read_reply(text.get() ? text.get() : "");
    auto reads = route->reads.lock();
    if (reply && reads) {
        reads->deliver(route->label, std::move(*reply));
    }
}

// Adds the page script and its answer channel, both in the page script's own world.
void install_page_script(WebKitUserContentManager* content, const std::string& label,
                         const std::shared_ptr<PendingReads>& reads) {
    const std::string world(k_page_script_world);
    const std::string handler(k_page_message_handler);
    const std::string source = page_script();
    const auto script = framework::UserScriptPtr::adopt(webkit_user_script_new_for_world(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr, nullptr));
    webkit_user_content_manager_add_script(content, script.get());
    webkit_user_content_manager_register_script_message_handler_in_world(content, handler.c_str(),
                                                                         world.c_str());
    // The route lives as long as the connection, which ends with the content manager.
    const std::string signal = "script-message-received::" + handler;
    g_signal_connect_data(
        content, signal.c_str(), G_CALLBACK(on_script_message_received),
        new AnswerRoute{label, reads},
        +[](gpointer data, GClosure*) { delete static_cast<AnswerRoute*>(data); }, GConnectFlags{});
}

}  // namespace

framework::Window* host_window(const framework::AppHandle& app) {
    if (auto* main = app.window("main")) {
        return main;
    }
    for (const auto& label : app.window_labels()) {
        if (auto* w = app.window(label)) {
            return w;
        }
    }
    return nullptr;
}

std::optional<OpenView> find_browser_view(const framework::AppHandle& app, std::string_view label) {
    const std::string key(label);
    for (const auto& window_label : app.window_labels()) {
        auto* w = app.window(window_label);
        if (!w) {
            continue;
        }
        if (auto* view = w->child_webview(key)) {
            return OpenView{w, view};
        }
    }
    return std::nullopt;
}

std::expected<framework::WebView*, std::string> add_browser_view(
    framework::Window& window, const std::string& label, const std::string& url, int x, int y,
    int width, int height, std::shared_ptr<PendingReads> reads) {
    framework::WebViewOptions options;
    options.label = label;
    options.url = url;
    options.bridge = framework::BridgeKind::None;
    options.user_agent = std::string(k_browser_user_agent);
    options.prepare = [label, reads](WebKitWebView*, WebKitUserContentManager* content) {
        install_page_script(content, label, reads);
    };
    return window.add_child_webview(options, x, y, width, height);
}

void evaluate_in_page_world(framework::WebView& view, const std::string& script) {
    const std::string world(k_page_script_world);
    webkit_web_view_evaluate_javascript(view.view(), script.data(),
                                        static_cast<gssize>(script.size()), world.c_str(), nullptr,
                                        nullptr, nullptr, nullptr);
}

}  // namespace devodiz::browser
