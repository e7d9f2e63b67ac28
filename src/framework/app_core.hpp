#pragma once

// Internal state of a running application. Only framework code includes this header.

#include "framework/app.hpp"
#include "framework/delivery_queue.hpp"
#include "framework/event_bus.hpp"
#include "framework/gobject_ptr.hpp"
#include "framework/page_outbox.hpp"
#include "runtime/runtime.hpp"

#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace devodiz::framework {

class WebView;
class Window;

class AppCore : public std::enable_shared_from_this<AppCore> {
  public:
    AppCore(Context context, std::vector<std::unique_ptr<Plugin>> plugins,
            std::unordered_map<std::type_index, std::shared_ptr<void>> state);
    ~AppCore();

    Context context;
    std::unique_ptr<runtime::Runtime> runtime;
    std::vector<std::unique_ptr<Plugin>> plugins;
    std::unordered_map<std::type_index, std::shared_ptr<void>> state;  // fixed before run
    SetupHook setup;
    WindowEventHandler window_event;
    CommandHandler command;
    RunEventHandler run_event;
    std::vector<PageLeftHook> page_left_hooks;  // fixed before run
    EventBus bus;
    std::shared_ptr<DeliveryQueue> delivery;
    AutomationOptions automation;

    // Main thread only.
    GObjectPtr<WebKitWebContext> web_context;  // the application's pages: app and asset schemes
    GObjectPtr<WebKitWebContext> browser_web_context;  // other sites; made on first use
    std::map<std::string, std::unique_ptr<Window>, std::less<>> windows;
    std::unordered_map<std::string, WebView*> webviews;  // not owned; registered by WebView
    std::string plugin_scripts;                          // page scripts of the plugins, joined
    struct ViewDeliveries {
        PageOutbox outbox;
        guint deadline = 0;  // the timeout of the delivery in flight; 0 for none
    };
    std::unordered_map<std::string, ViewDeliveries> deliveries;  // by view label

    std::atomic<int> exit_code{0};
    std::atomic<bool> restart_requested{false};
    std::atomic<bool> exiting{false};

    AppHandle handle() { return AppHandle(shared_from_this()); }

    /// Main thread: routes a page's command to a plugin or the command handler.
    void dispatch(Invoke invoke);
    /// Main thread: an event a page emitted, routed by the permission sets; the error is the
    /// refusal.
    std::expected<void, std::string> emit_from_page(const std::string& label,
                                                    const std::string& window_label,
                                                    const std::string& page_url, std::string name,
                                                    nlohmann::json payload);
    /// Main thread: the web context of views that show other sites' pages.
    WebKitWebContext* browser_context();
    /// Main thread: hands a batch of queued items to the pages' outboxes and sends what may go.
    void flush(std::vector<DeliveryQueue::Item> items);
    /// Main thread: the page of `label` has run delivery `serial` (or the run failed).
    void delivery_answered(const std::string& label, std::uint64_t serial);
    /// Main thread: delivery `serial` of `label` has gone unanswered past its deadline.
    void delivery_overdue(const std::string& label, std::uint64_t serial);
    /// Main thread: runs `answer` once the page of `label` has run everything queued for it
    /// before (at once in the common case, when nothing is): a command's answer must not reach
    /// the page before the channel messages its command sent, or a stream would end before its
    /// last pieces arrive.
    void answer_in_order(const std::string& label, std::function<void()> answer);
    /// Main thread: sends the next delivery of view `label` if it may go now.
    void send_delivery(const std::string& label);
    /// Main thread: the close button or the compositor asked to close a window.
    bool close_requested(Window& window);
    /// Main thread: the page of view `label` is left; the plugins and hooks let go of its work.
    void page_left(const std::string& label);
    /// Main thread: a window's widget is gone.
    void window_destroyed(const std::string& label);
    /// Any thread: leave the event loop.
    void request_exit(int code, bool restart);
};

}  // namespace devodiz::framework
