#include "framework/app.hpp"

#include "framework/app_core.hpp"
#include "framework/app_scheme.hpp"
#include "framework/asset_scheme.hpp"
#include "framework/downloads.hpp"
#include "framework/event_name.hpp"
#include "framework/loopback_only.hpp"
#include "framework/plugins/http_plugin.hpp"
#include "framework/split_payload.hpp"
#include "framework/updater/replace_executable.hpp"
#include "framework/updater/semver.hpp"
#include "framework/watched_emit.hpp"
#include "framework/window.hpp"
#include "runtime/child_process.hpp"
#include "runtime/main_thread.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace devodiz::framework {
namespace {

std::string json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string user_dir(const char* base, const std::string& identifier) {
    return std::string(base) + "/" + identifier;
}

/// What a delivery's answer needs: the notices it holds until the page has run it, and where
/// to report the answer.
struct PendingDelivery {
    std::weak_ptr<AppCore> core;
    std::string label;
    std::uint64_t serial;
    std::vector<TakenNotice> held;
};

struct DeliveryDeadline {
    std::weak_ptr<AppCore> core;
    std::string label;
    std::uint64_t serial;
};

}  // namespace

// ---------------------------------------------------------------------------------- AppCore

AppCore::AppCore(Context ctx, std::vector<std::unique_ptr<Plugin>> plugins_in,
                 std::unordered_map<std::type_index, std::shared_ptr<void>> state_in)
    : context(std::move(ctx)), plugins(std::move(plugins_in)), state(std::move(state_in)) {
    const unsigned cores = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
    runtime = std::make_unique<runtime::Runtime>(cores, 8);
}

AppCore::~AppCore() = default;

void AppCore::dispatch(Invoke invoke) {
    const std::string name = invoke.command;
    const permissions::Caller caller{invoke.webview_label, invoke.window_label, invoke.page_url};
    try {
        if (name.starts_with("plugin:")) {
            // The permission check runs before anything of the plugin, known or not.
            auto scope = context.permissions ? context.permissions->authorize(caller, name)
                                             : std::unexpected(permissions::not_allowed_text(name));
            if (!scope) {
                invoke.resolver.reject(scope.error());
                return;
            }
            invoke.scope = std::move(*scope);
            const auto bar = name.find('|');
            if (bar != std::string::npos) {
                const std::string_view plugin_name(name.data() + 7, bar - 7);
                for (auto& p : plugins) {
                    if (p->name() == plugin_name) {
                        AppHandle app = handle();
                        p->handle(std::string_view(name).substr(bar + 1), std::move(invoke), app);
                        return;
                    }
                }
            }
        } else if (command) {
            if (!context.permissions || !context.permissions->allows_host_command(caller, name)) {
                invoke.resolver.reject(permissions::not_allowed_text(name));
                return;
            }
            AppHandle app = handle();
            command(std::move(invoke), app);
            return;
        }
        invoke.resolver.reject("Command " + name + " not found");
    } catch (const std::exception& e) {
        invoke.resolver.reject(e.what());
    }
}

std::expected<void, std::string> AppCore::emit_from_page(const std::string& label,
                                                         const std::string& window_label,
                                                         const std::string& page_url,
                                                         std::string name, nlohmann::json payload) {
    if (auto ok = validate_event_name(name); !ok) {
        return ok;
    }
    const permissions::Caller caller{label, window_label, page_url};
    const auto route = context.permissions ? context.permissions->route_page_event(caller, name)
                                           : permissions::EventRoute::Refused;
    if (route == permissions::EventRoute::Refused) {
        return std::unexpected(permissions::not_allowed_text("plugin:event|emit") + " for " + name);
    }
    if (route == permissions::EventRoute::Everywhere) {
        delivery->push_event(std::nullopt, name, json_text(payload));
    }
    bus.dispatch(Event{std::move(name), std::move(payload), label});
    return {};
}

namespace {

// A web context whose site data and cache live in `subdir` of the application's data and cache
// directories (the application's own directories when `subdir` is empty), fenced to loopback
// when the permissions say so, its downloads routed; `what` names its pages in the fence's
// messages.
GObjectPtr<WebKitWebContext> make_web_context(const Context& context, std::string_view subdir,
                                              const char* what) {
    const std::string& id = context.config.identifier;
    const std::string suffix = subdir.empty() ? std::string() : "/" + std::string(subdir);
    const std::string data_dir = user_dir(g_get_user_data_dir(), id) + suffix;
    const std::string cache_dir = user_dir(g_get_user_cache_dir(), id) + suffix;
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", cache_dir.c_str(), nullptr));
    if (context.permissions && context.permissions->loopback_only()) {
        fence_to_loopback(manager.get(), what);
    }
    auto web_context = GObjectPtr<WebKitWebContext>::adopt(
        webkit_web_context_new_with_website_data_manager(manager.get()));
    route_downloads(web_context.get());
    return web_context;
}

}  // namespace

WebKitWebContext* AppCore::browser_context() {
    if (!browser_web_context) {
        // Every browser web view keeps its site data in "tarni_browser" of the application's
        // local data directory.
        browser_web_context = make_web_context(context, "tarni_browser", "browser views");
    }
    return browser_web_context.get();
}

void AppCore::flush(std::vector<DeliveryQueue::Item> items) {
    std::vector<std::string> touched;
    auto append = [&](const std::string& label, const DeliveryQueue::Item& item) {
        PageOutbox::Entry entry{item.json, item.texts, {}, item.refused, item.taken || item.watch};
        if (item.watch) {
            auto watched = item.watch->deliver_to(label);
            if (!watched) {
                return;  // the producer leaves this view out
            }
            if (*watched) {
                entry.held.push_back(std::move(*watched));
            }
        }
        if (item.taken) {
            entry.held.push_back(item.taken);
        }
        auto [it, inserted] = deliveries.try_emplace(label);
        PageOutbox& outbox = it->second.outbox;
        const std::size_t behind = outbox.backlog();
        if (outbox.add(std::move(entry)) == PageOutbox::Added::RefusedFirst) {
            std::fprintf(stderr,
                         "[delivery] the page of %s has %zu bytes it has not run; its events are "
                         "refused until it catches up\n",
                         label.c_str(), behind);
        }
        if (std::find(touched.begin(), touched.end(), label) == touched.end()) {
            touched.push_back(label);
        }
    };
    for (auto& item : items) {
        if (item.then) {
            // A mark: it waits behind what this view's outbox holds now.
            auto it = deliveries.find(*item.target);
            if (it == deliveries.end() || !it->second.outbox.after_entries(std::move(item.then))) {
                item.then();
            }
            continue;
        }
        // Whatever the target, only a view that shows the application's own page gets it: a
        // page from elsewhere in that view (after a navigation) must never read the app's data.
        if (item.target) {
            if (auto it = webviews.find(*item.target);
                it != webviews.end() && it->second->shows_app_page()) {
                append(*item.target, item);
            }
            continue;
        }
        // Broadcasts go to the windows' own pages; child views (the in-app browser) only get
        // what is addressed to them.
        for (const auto& [label, view] : webviews) {
            if (view->window_label() == label && view->shows_app_page()) {
                append(label, item);
            }
        }
    }
    for (const auto& label : touched) {
        send_delivery(label);
    }
}

namespace {

void run_all(std::vector<std::function<void()>> settled) {
    for (auto& then : settled) {
        then();
    }
}

}  // namespace

void AppCore::answer_in_order(const std::string& label, std::function<void()> answer) {
    if (!delivery || (delivery->drained() && !deliveries.contains(label))) {
        answer();
        return;
    }
    delivery->push_mark(label, std::move(answer));
}

void AppCore::send_delivery(const std::string& label) {
    auto it = deliveries.find(label);
    if (it == deliveries.end()) {
        return;
    }
    auto view = webviews.find(label);
    if (view == webviews.end()) {
        // The view is gone: its waiting items with it (a delivery in flight has been answered,
        // or is answered into nothing), and what waited after them is answered now.
        if (it->second.deadline != 0) {
            g_source_remove(it->second.deadline);
        }
        it->second.outbox.clear();
        auto settled = it->second.outbox.settled();
        deliveries.erase(it);
        run_all(std::move(settled));
        return;
    }
    auto delivery = it->second.outbox.next();
    if (!delivery) {
        if (it->second.outbox.idle()) {
            deliveries.erase(it);
        }
        return;
    }
    // Runs the body as a function in the page's main world with the texts as its parameters;
    // the engine calls back for every call, also when the page or view goes away.
    auto done = +[](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PendingDelivery> pending(static_cast<PendingDelivery*>(data));
        GErrorPtr error;
        auto value =
            GObjectPtr<JSCValue>::adopt(webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(source), result, error.out()));
        // Let go first: a producer that keeps pace with the page may send again at once.
        pending->held.clear();
        if (auto core = pending->core.lock()) {
            core->delivery_answered(pending->label, pending->serial);
        }
    };
    webkit_web_view_call_async_javascript_function(
        view->second->view(), delivery->body.data(), static_cast<gssize>(delivery->body.size()),
        delivery->args.get(), nullptr, nullptr, nullptr, done,
        new PendingDelivery{weak_from_this(), label, delivery->serial, std::move(delivery->held)});
    it->second.deadline = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(k_delivery_answer_deadline.count()),
        +[](gpointer data) -> gboolean {
            const auto* deadline = static_cast<const DeliveryDeadline*>(data);
            if (auto core = deadline->core.lock()) {
                core->delivery_overdue(deadline->label, deadline->serial);
            }
            return G_SOURCE_REMOVE;
        },
        new DeliveryDeadline{weak_from_this(), label, delivery->serial},
        +[](gpointer data) { delete static_cast<DeliveryDeadline*>(data); });
}

void AppCore::delivery_answered(const std::string& label, std::uint64_t serial) {
    auto it = deliveries.find(label);
    if (it == deliveries.end() || !it->second.outbox.answered(serial)) {
        return;
    }
    if (it->second.deadline != 0) {
        g_source_remove(std::exchange(it->second.deadline, 0));
    }
    run_all(it->second.outbox.settled());
    send_delivery(label);
}

void AppCore::delivery_overdue(const std::string& label, std::uint64_t serial) {
    auto it = deliveries.find(label);
    if (it == deliveries.end()) {
        return;
    }
    if (!it->second.outbox.answered(serial)) {
        return;
    }
    it->second.deadline = 0;  // this very source, which ends now
    std::fprintf(stderr,
                 "[delivery] the page of %s has not run a delivery in %lld ms; the next goes "
                 "without waiting for it\n",
                 label.c_str(), static_cast<long long>(k_delivery_answer_deadline.count()));
    run_all(it->second.outbox.settled());
    send_delivery(label);
}

void AppCore::page_left(const std::string& label) {
    // What waited for the page that is left was never meant for the next one.
    if (auto it = deliveries.find(label); it != deliveries.end()) {
        it->second.outbox.clear();
        run_all(it->second.outbox.settled());
    }
    for (auto& plugin : plugins) {
        if (auto* http = dynamic_cast<plugins::HttpPlugin*>(plugin.get())) {
            http->on_page_left(label);
        }
    }
    for (const auto& hook : page_left_hooks) {
        hook(label);
    }
}

bool AppCore::close_requested(Window& window) {
    if (!window_event) {
        return false;
    }
    WindowEvent ev(WindowEventKind::CloseRequested, window.label());
    window_event(window, ev);
    return ev.close_prevented();
}

void AppCore::window_destroyed(const std::string& label) {
    // The Window object may be on the call stack: release it on a later turn of the loop.
    runtime::post_to_main([weak = weak_from_this(), label] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        auto it = self->windows.find(label);
        if (it == self->windows.end()) {
            return;
        }
        auto window = std::move(it->second);
        self->windows.erase(it);
        if (self->window_event) {
            WindowEvent ev(WindowEventKind::Destroyed, label);
            self->window_event(*window, ev);
        }
        if (self->windows.empty() && !self->exiting.load()) {
            self->request_exit(0, false);
        }
    });
}

void AppCore::request_exit(int code, bool restart) {
    exit_code = code;
    restart_requested = restart;
    runtime::run_on_main([] { gtk_main_quit(); });
}

// ---------------------------------------------------------------------------------- AppHandle

AppHandle::AppHandle(std::shared_ptr<AppCore> core) : core_(std::move(core)) {}

const Context& AppHandle::context() const {
    return core_->context;
}
runtime::Runtime& AppHandle::runtime() const {
    return *core_->runtime;
}

std::shared_ptr<void> AppHandle::state_of(std::type_index type) const {
    auto it = core_->state.find(type);
    return it == core_->state.end() ? nullptr : it->second;
}

std::expected<void, std::string> AppHandle::emit(std::string_view name,
                                                 const nlohmann::json& payload) const {
    return emit_watched(*this, name, payload, nullptr);
}

std::expected<void, std::string> emit_watched(const AppHandle& app, std::string_view name,
                                              nlohmann::json payload, TakenNotice taken,
                                              std::shared_ptr<DeliveryWatch> watch) {
    if (auto ok = validate_event_name(name); !ok) {
        return ok;
    }
    const auto& core = app.core();
    // Native listeners get a copy only when there are any: the pages take the payload's long
    // strings without copying them (terminal output is mostly such strings).
    std::optional<Event> native;
    if (core->bus.has_listeners(name)) {
        native =
            Event{std::string(name), core->delivery ? payload : std::move(payload), std::nullopt};
    }
    // An application without pages (a test host) has no delivery queue: native listeners only.
    if (core->delivery) {
        core->delivery->push_event(std::nullopt, name, split_payload(std::move(payload)),
                                   std::move(taken), std::move(watch));
    }
    if (native) {
        core->bus.dispatch(*native);
    }
    return {};
}

std::expected<void, std::string> AppHandle::emit_to(std::string_view label, std::string_view name,
                                                    const nlohmann::json& payload) const {
    if (auto ok = validate_event_name(name); !ok) {
        return ok;
    }
    if (core_->delivery) {
        if (payload.is_string()) {
            core_->delivery->push_event_text(std::string(label), name,
                                             payload.get_ref<const std::string&>());
        } else {
            core_->delivery->push_event(std::string(label), name, json_text(payload));
        }
    }
    return {};
}

std::expected<ListenerId, std::string> AppHandle::listen(
    std::string_view name, std::function<void(const Event&)> handler) const {
    if (auto ok = validate_event_name(name); !ok) {
        return std::unexpected(ok.error());
    }
    return core_->bus.add(std::string(name), std::move(handler));
}

void AppHandle::unlisten(ListenerId id) const {
    core_->bus.remove(id);
}

Window* AppHandle::window(std::string_view label) const {
    auto it = core_->windows.find(label);
    return it == core_->windows.end() ? nullptr : it->second.get();
}

std::vector<std::string> AppHandle::window_labels() const {
    std::vector<std::string> labels;
    for (const auto& [label, w] : core_->windows) {
        labels.push_back(label);
    }
    return labels;
}

std::expected<Window*, std::string> AppHandle::create_window(const WindowConfig& config) const {
    if (config.label.empty()) {
        return std::unexpected("a window needs a label");
    }
    if (core_->windows.contains(config.label) || core_->webviews.contains(config.label)) {
        return std::unexpected("a window with the label `" + config.label + "` already exists");
    }
    auto window = std::make_unique<Window>(*core_, config);
    Window* raw = window.get();
    core_->windows.emplace(config.label, std::move(window));
    return raw;
}

std::weak_ptr<DeliveryQueue> AppHandle::delivery() const {
    return core_->delivery;
}

void AppHandle::exit(int code) const {
    core_->request_exit(code, false);
}
void AppHandle::restart() const {
    core_->request_exit(0, true);
}

// ---------------------------------------------------------------------------------- AppBuilder

AppBuilder::AppBuilder() = default;

AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
    return *this;
}
AppBuilder& AppBuilder::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}
AppBuilder& AppBuilder::on_window_event(WindowEventHandler handler) {
    window_event_ = std::move(handler);
    return *this;
}
AppBuilder& AppBuilder::invoke_handler(CommandHandler handler) {
    command_ = std::move(handler);
    return *this;
}
AppBuilder& AppBuilder::on_page_left(PageLeftHook hook) {
    page_left_.push_back(std::move(hook));
    return *this;
}

std::expected<App, std::string> AppBuilder::build(Context context) {
    if (!gtk_init_check(nullptr, nullptr)) {
        return std::unexpected("the windowing layer could not be initialised (no display?)");
    }
    const std::string identifier = context.config.identifier;
    // The compositor and the task switcher identify the windows by this name.
    g_set_prgname(identifier.c_str());
    g_set_application_name(context.config.product_name.c_str());

    auto core =
        std::make_shared<AppCore>(std::move(context), std::move(plugins_), std::move(state_));
    core->setup = std::move(setup_);
    core->window_event = std::move(window_event_);
    core->command = std::move(command_);
    core->page_left_hooks = std::move(page_left_);
    core->delivery = std::make_shared<DeliveryQueue>(
        [weak = std::weak_ptr<AppCore>(core)](std::vector<DeliveryQueue::Item> items) {
            if (auto c = weak.lock()) {
                c->flush(std::move(items));
            }
        });

    core->web_context = make_web_context(core->context, {}, "application pages");
    webkit_web_context_set_cache_model(core->web_context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    register_app_scheme(core->web_context.get(), *core);
    register_asset_scheme(core->web_context.get(), *core);

    for (const auto& p : core->plugins) {
        core->plugin_scripts += p->init_script();
    }
    AppHandle app(core);
    for (const auto& p : core->plugins) {
        p->setup(app);
    }
    return App(core);
}

// ---------------------------------------------------------------------------------- App

namespace {

struct AutomationBinding {
    std::shared_ptr<AppCore> core;
};

WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
    auto& core = *static_cast<AppCore*>(data);
    auto it = core.webviews.find("main");
    return it == core.webviews.end() ? nullptr : it->second->view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto& core = *static_cast<AppCore*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, core.context.config.product_name.c_str());
    // The manifest's version, which the build takes from the project's.
    if (auto version = updater::parse_semver(core.context.config.version)) {
        webkit_application_info_set_version(info, version->major, version->minor, version->patch);
    }
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
}

gboolean on_quit_signal(gpointer data) {
    static_cast<AppCore*>(data)->request_exit(0, false);
    return G_SOURCE_CONTINUE;
}

}  // namespace

void App::set_automation(AutomationOptions options) {
    core_->automation = options;
    if (options.enabled) {
        webkit_web_context_set_automation_allowed(core_->web_context.get(), TRUE);
        g_signal_connect(core_->web_context.get(), "automation-started",
                         G_CALLBACK(on_automation_started), core_.get());
    }
}

void App::run(RunEventHandler on_run_event) {
    core_->run_event = std::move(on_run_event);
    // SIGTERM, SIGHUP and SIGINT leave through the normal exit path so the exit event runs.
    g_unix_signal_add(SIGTERM, on_quit_signal, core_.get());
    g_unix_signal_add(SIGHUP, on_quit_signal, core_.get());
    g_unix_signal_add(SIGINT, on_quit_signal, core_.get());

    // Ready: before any other event, create the manifest's windows, then run the setup hook.
    g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) -> gboolean {
            auto& core = *static_cast<AppCore*>(data);
            AppHandle app = core.handle();
            for (const auto& config : core.context.config.windows) {
                if (auto w = app.create_window(config); !w) {
                    std::fprintf(stderr, "Failed to setup app: %s\n", w.error().c_str());
                    std::fflush(stderr);
                    ::_exit(101);
                }
            }
            if (core.setup) {
                if (auto ok = core.setup(app); !ok) {
                    std::fprintf(stderr, "Failed to setup app: %s\n", ok.error().c_str());
                    std::fflush(stderr);
                    ::_exit(101);
                }
            }
            if (core.run_event) {
                core.run_event(app, RunEvent::Ready);
            }
            return G_SOURCE_REMOVE;
        },
        core_.get(), nullptr);

    gtk_main();

    core_->exiting = true;
    AppHandle app = handle();
    if (core_->run_event) {
        core_->run_event(app, RunEvent::Exit);
    }
    for (auto it = core_->plugins.rbegin(); it != core_->plugins.rend(); ++it) {
        (*it)->on_exit();
    }
    const int code = core_->exit_code.load();
    const bool restart = core_->restart_requested.load();
    std::fflush(stdout);
    std::fflush(stderr);
    if (restart) {
        // The program starts again as a new process from its file's path: /proc/self/exe would
        // still be the old file when an update has been put in its place meanwhile.
        auto path = updater::running_executable_path();
        std::expected<pid_t, std::string> started = std::unexpected(path ? "" : path.error());
        if (path) {
            started = runtime::spawn_detached({*path});
        }
        if (!started) {
            std::fprintf(stderr, "Restarting the shell failed: %s\n", started.error().c_str());
        }
    }
    // The web processes and runtime threads end with the process; tearing them down one by one
    // only risks a hang on the way out.
    ::_exit(code);
}

}  // namespace devodiz::framework
