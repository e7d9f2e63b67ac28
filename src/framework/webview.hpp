#pragma once

#include "framework/gobject_ptr.hpp"

#include <webkit2/webkit2.h>

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::framework {

/// Owns one reference to a user script.
using UserScriptPtr =
    GRefPtr<WebKitUserScript,
            BoxedRefs<WebKitUserScript, webkit_user_script_ref, webkit_user_script_unref>>;

class AppCore;
class FileDropWatch;
struct BridgeMessages;
struct BridgeMessage;

/// How much of the bridge a web view's pages get.
enum class BridgeKind {
    Full,      // the application's own pages: commands, channels, events
    EmitOnly,  // other pages: they may only emit events
    None,      // untrusted pages (the in-app browser): no bridge, no message handler at all
};

struct WebViewOptions {
    std::string label;
    std::string window_label;  // the window it sits in; set by Window
    std::string url;           // absolute URL of the first page
    BridgeKind bridge = BridgeKind::Full;
    bool devtools = false;
    bool transparent = false;
    bool controlled_by_automation = false;
    std::string user_agent;  // empty: the engine's own
    /// Runs once before the first load, on the main thread, to add scripts or message handlers
    /// of the view's owner (the in-app browser's page script, for instance).
    std::function<void(WebKitWebView*, WebKitUserContentManager*)> prepare;
    /// Files dropped on the view are handed to the page (`FileDropWatch`): a window's own view.
    bool file_drops = false;
};

/// One WebKit view registered under its label. The widget is owned by this object (a sunk
/// reference) and by the container it is placed in.
class WebView {
  public:
    WebView(AppCore& core, const WebViewOptions& options);  // core: borrowed, outlives the view
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    const std::string& label() const { return label_; }
    const std::string& window_label() const { return window_label_; }
    WebKitWebView* view() const { return view_.get(); }
    GtkWidget* widget() const { return GTK_WIDGET(view_.get()); }
    std::string uri() const;
    /// True when the view shows a page of the application's own origin.
    bool shows_app_page() const;
    void load(std::string_view url);
    /// From now on the view's context menu is answered as handled, so no native menu opens.
    void suppress_context_menu() { context_menu_suppressed_ = true; }

  private:
    void connect_signals();
    void on_message(JSCValue* value, WebKitScriptMessageReply* reply);
    /// Decodes one whole message of `size` bytes with `decode` (off the main thread when it is
    /// large) and acts on it in arrival order.
    void receive(std::function<BridgeMessage()> decode, std::size_t size,
                 WebKitScriptMessageReply* reply, GObjectPtr<JSCContext> js);
    /// Acts on one decoded bridge message (main thread).
    void handle_message(BridgeMessage msg, WebKitScriptMessageReply* reply, JSCContext* js);
    /// Dispatches one command call (main thread).
    void start_call(std::string command, nlohmann::json args, WebKitScriptMessageReply* reply,
                    JSCContext* js, std::string page_url);
    /// Handles the messages at the front of the queue whose decoding is done, in arrival order.
    void handle_decoded();
    static gboolean on_script_message_with_reply(WebKitUserContentManager*, JSCValue* value,
                                                 WebKitScriptMessageReply* reply, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self);
    static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                    WebKitHitTestResult*, gpointer self);
    static void on_drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint,
                                      GtkSelectionData* data, guint, guint, gpointer self);
    static gboolean on_drag_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint,
                                 gpointer self);

    AppCore& core_;
    std::string label_;
    std::string window_label_;
    std::string token_;
    BridgeKind bridge_;
    GObjectPtr<WebKitUserContentManager> content_;
    GObjectPtr<WebKitWebView> view_;
    gulong message_handler_id_ = 0;
    gulong crash_handler_id_ = 0;
    gulong dialog_handler_id_ = 0;
    /// Every handler this object connects to the view with itself as data, disconnected when it
    /// goes (the engine's view may outlive it).
    std::vector<gulong> view_handler_ids_;
    bool context_menu_suppressed_ = false;
    std::unique_ptr<FileDropWatch> file_drops_;
    /// Bridge messages waiting for their decoding off the main thread, and those behind them.
    std::shared_ptr<BridgeMessages> messages_;
};

/// The URL of an application page ("index.html?screen=second" →
/// "devodiz://localhost/index.html?…"); absolute URLs are returned unchanged.
std::string app_url(std::string_view page);

}  // namespace devodiz::framework
