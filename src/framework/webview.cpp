#include "framework/webview.hpp"

#include "framework/answer_pieces.hpp"
#include "framework/app_core.hpp"
#include "framework/app_origin_policy.hpp"
#include "framework/bridge_pieces.hpp"
#include "framework/bridge_script.hpp"
#include "framework/file_drops.hpp"
#include "framework/loopback_only.hpp"
#include "framework/permissions/permission_authority.hpp"
#include "framework/random_token.hpp"

#include "runtime/main_thread.hpp"
#include "runtime/runtime.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::framework {
namespace {

/// Which view's page a load leaves, for the plugins' clean-up.
struct PageWatch {
    AppCore* core;  // borrowed: outlives every view
    std::string label;
    std::weak_ptr<BridgeMessages> messages;  // the view's, gone with it
};

void forget_answers(const std::weak_ptr<BridgeMessages>& messages);

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // Only a committed load replaces the page: a navigation refused before its response (a
    // foreign page, say) leaves the page and its transfers as they are.
    if (event != WEBKIT_LOAD_COMMITTED) {
        return;
    }
    // The page that is left takes its unfinished HTTP transfers and agent forwards with it.
    const auto* watch = static_cast<const PageWatch*>(data);
    forget_answers(watch->messages);
    watch->core->page_left(watch->label);
}

/// Owns one reference to a script-message reply (a boxed, ref-counted type).
class ReplyRef {
  public:
    explicit ReplyRef(WebKitScriptMessageReply* r) : r_(webkit_script_message_reply_ref(r)) {}
    ReplyRef(const ReplyRef& o) : r_(webkit_script_message_reply_ref(o.r_)) {}
    ReplyRef& operator=(const ReplyRef&) = delete;
    ~ReplyRef() { webkit_script_message_reply_unref(r_); }
    WebKitScriptMessageReply* get() const { return r_; }

  private:
    WebKitScriptMessageReply* r_;
};

/// Replies through the engine; main thread only. The text is let go as soon as the engine has
/// its own string of it, before that is copied on to the page.
void answer(const ReplyRef& reply, JSCContext* js, bool ok, std::string text) {
    if (ok) {
        GObjectPtr<JSCValue> value =
            GObjectPtr<JSCValue>::adopt(jsc_value_new_string(js, text.c_str()));
        std::string().swap(text);
        webkit_script_message_reply_return_value(reply.get(), value.get());
    } else {
        webkit_script_message_reply_return_error_message(reply.get(), text.c_str());
    }
}

/// Replies with one piece of a long answer; main thread only. The engine makes its own string
/// of the piece at once.
void answer_piece(const ReplyRef& reply, JSCContext* js, std::string_view piece) {
    const auto bytes = GBytesPtr::adopt(g_bytes_new_static(piece.data(), piece.size()));
    GObjectPtr<JSCValue> value =
        GObjectPtr<JSCValue>::adopt(jsc_value_new_string_from_bytes(js, bytes.get()));
    webkit_script_message_reply_return_value(reply.get(), value.get());
}

/// Replies to a call whose answer is held in pieces: [id, count], for the page to take them.
void answer_held(const ReplyRef& reply, JSCContext* js, const AnswerPieces::Held& held) {
    GObjectPtr<JSCValue> value = GObjectPtr<JSCValue>::adopt(jsc_value_new_array(
        js, G_TYPE_UINT, guint{held.id}, G_TYPE_UINT, guint{held.count}, G_TYPE_NONE));
    webkit_script_message_reply_return_value(reply.get(), value.get());
}

/// A bridge message larger than this is decoded off the main thread: decoding takes the main
/// thread about 0.1 ms per KiB (a 1 MiB paste held it for over 50 ms), while the many small
/// calls of a page are decoded faster in place than a thread hand-off would take.
constexpr std::size_t k_main_thread_decode_limit = 64 * 1024;  // bytes

}  // namespace

/// One decoded bridge message: a command call's [command, arguments], or a message object.
struct BridgeMessage {
    nlohmann::json value;  // discarded when the text was not JSON, or not of this view
    bool call = false;
};

namespace {

/// Decodes the whole text of a message. A call's token is checked again here for a call that
/// came in pieces (a whole call's is checked before it is decoded).
BridgeMessage decode_message(std::string_view text, std::string_view token) {
    if (!text.empty() && text.front() == k_call_mark) {
        text.remove_prefix(1);
        if (!text.starts_with(token)) {
            return {nlohmann::json(nlohmann::json::value_t::discarded), true};
        }
        text.remove_prefix(token.size());
        return {nlohmann::json::parse(text.begin(), text.end(), nullptr, false), true};
    }
    return {nlohmann::json::parse(text.begin(), text.end(), nullptr, false), false};
}

}  // namespace

/// The bridge messages of one view in arrival order, from the first one still being decoded off
/// the main thread: those behind it wait, so commands are always dispatched in the order the
/// page sent them. Main thread only; a decoding job holds it weakly, so a job whose view has
/// gone finds nothing to hand its result to.
struct BridgeMessages {
    struct Entry {
        std::uint64_t number;
        std::optional<BridgeMessage> message;  // none while its decoding runs
        ReplyRef reply;
        GObjectPtr<JSCContext> js;
    };
    std::deque<Entry> entries;
    std::uint64_t next_number = 0;
    PiecedMessage pieces;  // a large message the page is sending in pieces
    AnswerPieces answers;  // long answers the page is taking in pieces
};

namespace {

void forget_answers(const std::weak_ptr<BridgeMessages>& messages) {
    if (auto held = messages.lock()) {
        held->answers.clear();
    }
}

}  // namespace

std::string app_url(std::string_view page) {
    if (page.find("://") != std::string_view::npos) {
        return std::string(page);
    }
    while (!page.empty() && page.front() == '/') {
        page.remove_prefix(1);
    }
    return std::string(k_app_origin) + "/" + std::string(page);
}

WebView::WebView(AppCore& core, const WebViewOptions& options)
    : core_(core),
      label_(options.label),
      window_label_(options.window_label.empty() ? options.label : options.window_label),
      token_(random_token()),
      bridge_(options.bridge),
      messages_(std::make_shared<BridgeMessages>()) {
    // Fixed order: content manager (scripts, message handler), view, settings, signals, load.
    content_ = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    if (bridge_ != BridgeKind::None) {
        std::string script = bridge_ == BridgeKind::Full ? bridge_script(token_, label_)
                                                         : emit_only_script(token_, label_);
        if (bridge_ == BridgeKind::Full) {
            script += core_.plugin_scripts;
        }
        // The application's scripts go into the top frame of its own origin only.
        const std::string allow_pattern = std::string(k_app_origin) + "/*";
        const char* allow_list[] = {allow_pattern.c_str(), nullptr};
        const auto user_script = UserScriptPtr::adopt(
            webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                   bridge_ == BridgeKind::Full ? allow_list : nullptr, nullptr));
        webkit_user_content_manager_add_script(content_.get(), user_script.get());
        webkit_user_content_manager_register_script_message_handler_with_reply(
            content_.get(), std::string(k_message_handler).c_str(), nullptr);
    }

    GtkWidget* widget = GTK_WIDGET(
        // Other sites' pages get a context of their own: no "asset" scheme, no app pages, no
        // storage shared with the application's pages.
        g_object_new(
            WEBKIT_TYPE_WEB_VIEW, "web-context",
            bridge_ == BridgeKind::Full ? core_.web_context.get() : core_.browser_context(),
            "user-content-manager", content_.get(), "is-controlled-by-automation",
            options.controlled_by_automation ? TRUE : FALSE, nullptr));
    view_ = GObjectPtr<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(widget)));

    WebKitSettings* settings = webkit_web_view_get_settings(view_.get());
    webkit_settings_set_enable_developer_extras(settings, options.devtools ? TRUE : FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    if (options.transparent) {
        GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view_.get(), &clear);
    }
    if (!options.user_agent.empty()) {
        webkit_settings_set_user_agent(settings, options.user_agent.c_str());
    }
    if (options.prepare) {
        options.prepare(view_.get(), content_.get());
    }
    if (options.file_drops) {
        file_drops_ = std::make_unique<FileDropWatch>(core_, label_);
    }
    connect_signals();
    if (core_.context.permissions && core_.context.permissions->loopback_only()) {
        refuse_navigation_outside_loopback(view_.get(), label_);
    }
    core_.webviews[label_] = this;
    load(options.url);
}

WebView::~WebView() {
    if (auto it = core_.webviews.find(label_); it != core_.webviews.end() && it->second == this) {
        core_.webviews.erase(it);
        core_.page_left(label_);  // a closed view's page is left too
    }
    if (message_handler_id_ != 0) {
        g_signal_handler_disconnect(content_.get(), message_handler_id_);
    }
    if (crash_handler_id_ != 0) {
        g_signal_handler_disconnect(view_.get(), crash_handler_id_);
    }
    if (dialog_handler_id_ != 0) {
        g_signal_handler_disconnect(view_.get(), dialog_handler_id_);
    }
    for (const gulong id : view_handler_ids_) {
        g_signal_handler_disconnect(view_.get(), id);
    }

    if (bridge_ != BridgeKind::None) {
        webkit_user_content_manager_unregister_script_message_handler(
            content_.get(), std::string(k_message_handler).c_str());
    }
    gtk_widget_destroy(widget());
}

void WebView::connect_signals() {
    message_handler_id_ =
        g_signal_connect(content_.get(), "script-message-with-reply-received::devodiz",
                         G_CALLBACK(&WebView::on_script_message_with_reply), this);
    crash_handler_id_ = g_signal_connect(view_.get(), "web-process-terminated",
                                         G_CALLBACK(&WebView::on_web_process_terminated), this);
    if (bridge_ == BridgeKind::Full) {
        dialog_handler_id_ = g_signal_connect(view_.get(), "script-dialog",
                                              G_CALLBACK(&WebView::on_script_dialog), this);
    }
    // The watch owns what it needs (the core outlives every view), so it is safe even if the
    // engine's view outlives this object; it is freed with the view.
    g_signal_connect_data(
        view_.get(), "load-changed", G_CALLBACK(&on_load_changed),
        new PageWatch{&core_, label_, messages_},
        [](gpointer data, GClosure*) { delete static_cast<PageWatch*>(data); },
        static_cast<GConnectFlags>(0));
    view_handler_ids_.push_back(
        g_signal_connect(view_.get(), "context-menu", G_CALLBACK(&WebView::on_context_menu), this));
    if (file_drops_) {
        view_handler_ids_.push_back(g_signal_connect(
            view_.get(), "drag-data-received", G_CALLBACK(&WebView::on_drag_data_received), this));
        view_handler_ids_.push_back(
            g_signal_connect(view_.get(), "drag-drop", G_CALLBACK(&WebView::on_drag_drop), this));
    }
}

gboolean WebView::on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer self) {
    return static_cast<WebView*>(self)->context_menu_suppressed_ ? TRUE : FALSE;
}

void WebView::on_drag_data_received(GtkWidget*, GdkDragContext* context, gint, gint,
                                    GtkSelectionData* data, guint, guint, gpointer self) {
    static_cast<WebView*>(self)->file_drops_->data_received(context, data);
}

gboolean WebView::on_drag_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint,
                               gpointer self) {
    static_cast<WebView*>(self)->file_drops_->dropped(context, x, y);
    return FALSE;  // the engine handles the drop for the page as usual
}

std::string WebView::uri() const {
    const char* u = webkit_web_view_get_uri(view_.get());
    return u ? u : "";
}

bool WebView::shows_app_page() const {
    const std::string u = uri();
    const std::string origin = std::string(k_app_origin);
    return u.size() > origin.size() && u.starts_with(origin) && u[origin.size()] == '/';
}

void WebView::load(std::string_view url) {
    const std::string address(url);
    // Read by the origin policy: this navigation is the shell's own.
    g_object_set_data_full(G_OBJECT(view_.get()), k_shell_load_key, g_strdup(address.c_str()),
                           g_free);
    webkit_web_view_load_uri(view_.get(), address.c_str());
}

gboolean WebView::on_script_message_with_reply(WebKitUserContentManager*, JSCValue* value,
                                               WebKitScriptMessageReply* reply, gpointer self) {
    try {
        static_cast<WebView*>(self)->on_message(value, reply);
    } catch (const std::exception& e) {
        webkit_script_message_reply_return_error_message(reply, e.what());
    }
    return TRUE;
}

gboolean WebView::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    auto* view = static_cast<WebView*>(self);
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const char* message = webkit_script_dialog_get_message(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_ALERT && message &&
        std::string_view(message).starts_with(dialog_mark(view->token_))) {
        return FALSE;  // the application's own alert: the engine shows it
    }
    // Anything else comes from a frame of another page, which may pose as the desktop (a
    // password prompt over it): answered at once as if dismissed.
    const char* kind = "alert";
    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
        kind = "confirm";
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
    } else if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        kind = "prompt";
    } else if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        kind = "leave-page";
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    }
    std::fprintf(stderr,
                 "[dialog] dismissed a %s dialog in %s: not raised by the application's own page\n",
                 kind, view->label_.c_str());
    return TRUE;
}

void WebView::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                        gpointer self) {
    auto* view = static_cast<WebView*>(self);
    std::fprintf(stderr, "The web process of %s ended (%s); reloading the page.\n",
                 view->label_.c_str(),
                 reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory or terminated");
    webkit_web_view_reload(view->view_.get());
}

void WebView::on_message(JSCValue* value, WebKitScriptMessageReply* reply) {
    JSCContext* js = jsc_value_get_context(value);
    if (!jsc_value_is_string(value)) {
        answer(ReplyRef(reply), js, false, "Malformed bridge message");
        return;
    }
    std::unique_ptr<char, decltype(&g_free)> owned(jsc_value_to_string(value), &g_free);
    const std::string_view received(owned.get());
    if (!PiecedMessage::is_piece(received)) {
        // The token is known only to the script injected into this view's top frame.
        if (received.starts_with(k_call_mark) && received.substr(1, token_.size()) != token_) {
            answer(ReplyRef(reply), js, false, "The bridge is not available in this frame");
            return;
        }
        if (messages_->entries.empty() && received.size() <= k_main_thread_decode_limit) {
            handle_message(decode_message(received, token_), reply, js);
            return;
        }
        const std::size_t size = received.size();
        receive(
            [text = std::shared_ptr<char>(std::move(owned)), size, token = token_] {
                return decode_message({text.get(), size}, token);
            },
            size, reply, GObjectPtr<JSCContext>::ref(js));
        return;
    }
    auto taken = messages_->pieces.take(received, token_);
    if (!taken) {
        answer(ReplyRef(reply), js, false, taken.error());
        return;
    }
    if (!*taken) {
        answer(ReplyRef(reply), js, true, "null");  // the page sends the next piece
        return;
    }
    // The last piece's reply is the message's answer. The pieces are joined where the message
    // is decoded: off the main thread for any message that needed pieces.
    auto texts = std::make_shared<const std::vector<std::string>>(std::move(**taken));
    std::size_t size = 0;
    for (const auto& piece : *texts) {
        size += piece.size();
    }
    receive(
        [texts, size, token = token_] {
            std::string whole;
            whole.reserve(size);
            for (const auto& piece : *texts) {
                whole += piece;
            }
            return decode_message(whole, token);
        },
        size, reply, GObjectPtr<JSCContext>::ref(js));
}

void WebView::receive(std::function<BridgeMessage()> decode, std::size_t size,
                      WebKitScriptMessageReply* reply, GObjectPtr<JSCContext> js) {
    if (messages_->entries.empty() && size <= k_main_thread_decode_limit) {
        handle_message(decode(), reply, js.get());
        return;
    }
    const std::uint64_t number = messages_->next_number++;
    auto& entry = messages_->entries.emplace_back(
        BridgeMessages::Entry{number, std::nullopt, ReplyRef(reply), std::move(js)});
    if (size <= k_main_thread_decode_limit || !core_.runtime) {
        entry.message = decode();
        handle_decoded();
        return;
    }
    auto decoding = [this, number, decode, queue = std::weak_ptr(messages_)]() noexcept {
        std::shared_ptr<BridgeMessage> decoded;
        try {
            decoded = std::make_shared<BridgeMessage>(decode());
        } catch (const std::exception&) {
            // Out of memory: the message reads as malformed, and is answered so.
            decoded = std::make_shared<BridgeMessage>(
                BridgeMessage{nlohmann::json(nlohmann::json::value_t::discarded)});
        }
        runtime::post_to_main([this, number, queue, decoded] {
            auto messages = queue.lock();
            if (!messages) {
                return;  // the view has gone, and its page with it
            }
            for (auto& waiting : messages->entries) {
                if (waiting.number == number) {
                    waiting.message = std::move(*decoded);
                }
            }
            handle_decoded();
        });
    };
    if (!core_.runtime->post_blocking(runtime::Lane::general, decoding)) {
        entry.message = decode();  // the lane is full: decoded here rather than lost
        handle_decoded();
    }
}

void WebView::handle_decoded() {
    auto& entries = messages_->entries;
    while (!entries.empty() && entries.front().message) {
        BridgeMessages::Entry entry = std::move(entries.front());
        entries.pop_front();
        handle_message(std::move(*entry.message), entry.reply.get(), entry.js.get());
    }
}

void WebView::handle_message(BridgeMessage message, WebKitScriptMessageReply* reply,
                             JSCContext* js_context) {
    auto fail = [&](const std::string& text) { answer(ReplyRef(reply), js_context, false, text); };
    nlohmann::json& msg = message.value;
    if (message.call) {
        if (!msg.is_array() || msg.size() != 2 || !msg[0].is_string()) {
            return fail("Malformed bridge message");
        }
        std::string page = uri();
        if (bridge_ == BridgeKind::Full && !permissions::PermissionAuthority::is_own_page(page)) {
            return fail("The bridge is not available on this page");
        }
        if (!msg[1].is_object()) {
            return fail("command arguments must be an object");
        }
        // Moved, not copied: a pasted megabyte is copied on the main thread often enough. Every
        // call goes to the permission check, also from pages that may only emit: they are
        // refused there with the same text as any other caller outside its grants.
        start_call(std::move(msg[0].get_ref<std::string&>()), std::move(msg[1]), reply, js_context,
                   std::move(page));
        return;
    }
    if (msg.is_discarded() || !msg.is_object()) {
        return fail("Malformed bridge message");
    }
    // The token is known only to the script injected into this view's top frame.
    auto token = msg.find("token");
    if (token == msg.end() || !token->is_string() ||
        token->get_ref<const std::string&>() != token_) {
        return fail("The bridge is not available in this frame");
    }
    if (bridge_ == BridgeKind::Full && !shows_app_page()) {
        return fail("The bridge is not available on this page");
    }
    auto kind = msg.find("kind");
    if (kind == msg.end() || !kind->is_string()) {
        return fail("Malformed bridge message");
    }
    const std::string& k = kind->get_ref<const std::string&>();
    ReplyRef reply_ref(reply);
    GObjectPtr<JSCContext> js = GObjectPtr<JSCContext>::ref(js_context);
    if (k == "piece") {
        auto id = msg.find("id");
        if (id == msg.end() || !id->is_number_unsigned() ||
            id->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
            return fail("Malformed bridge message");
        }
        auto piece = messages_->answers.take(id->get<std::uint32_t>());
        if (!piece) {
            return fail(piece.error());
        }
        answer_piece(reply_ref, js.get(), *piece);
        return;
    }
    if (k == "emit") {
        auto name = msg.find("name");
        if (name == msg.end() || !name->is_string()) {
            return fail("Malformed bridge message");
        }
        nlohmann::json payload = msg.value("payload", nlohmann::json());
        if (auto sent = core_.emit_from_page(label_, window_label_, uri(), name->get<std::string>(),
                                             std::move(payload));
            !sent) {
            return fail(sent.error());
        }
        answer(reply_ref, js.get(), true, "null");
        return;
    }
    fail("Unknown bridge message");
}

void WebView::start_call(std::string command, nlohmann::json args, WebKitScriptMessageReply* reply,
                         JSCContext* js_context, std::string page_url) {
    auto reply_with = [reply_ref = ReplyRef(reply), js = GObjectPtr<JSCContext>::ref(js_context),
                       queue = std::weak_ptr(messages_)](bool ok, std::string text) {
        // A long answer waits for the page to take it in pieces: whole, the engine's copies of
        // it would take the shell up by several times its size.
        auto messages = queue.lock();
        if (!ok || !messages || !messages->answers.wants_pieces(text)) {
            answer(reply_ref, js.get(), ok, std::move(text));
            return;
        }
        auto held = messages->answers.hold(std::move(text));
        if (!held) {
            answer(reply_ref, js.get(), false, held.error());
            return;
        }
        answer_held(reply_ref, js.get(), *held);
    };
    Resolver resolver([core = core_.weak_from_this(), label = label_,
                       reply_with = std::move(reply_with)](bool ok, std::string text) mutable {
        auto owner = core.lock();
        if (!owner) {
            reply_with(ok, std::move(text));
            return;
        }
        owner->answer_in_order(
            label, [reply_with = std::move(reply_with), ok, text = std::move(text)]() mutable {
                reply_with(ok, std::move(text));
            });
    });
    Invoke invoke{std::move(command), std::move(args), label_, std::move(page_url),
                  std::move(resolver)};
    invoke.window_label = window_label_;
    core_.dispatch(std::move(invoke));
}

}  // namespace devodiz::framework
