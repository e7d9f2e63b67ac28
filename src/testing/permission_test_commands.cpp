#include "testing/permission_test_commands.hpp"

#include "framework/file_drops.hpp"
#include "framework/gobject_ptr.hpp"
#include "framework/window.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace devodiz::testing {
namespace {

using framework::AppHandle;
using framework::Invoke;
using nlohmann::json;

framework::WebView* find_view(const AppHandle& app, const std::string& label) {
    for (const auto& w : app.window_labels()) {
        framework::Window* window = app.window(w);
        if (!window) {
            continue;
        }
        if (window->label() == label) {
            return &window->webview();
        }
        if (auto* child = window->child_webview(label)) {
            return child;
        }
    }
    return nullptr;
}

void on_script_done(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<framework::Resolver> resolver(static_cast<framework::Resolver*>(data));
    framework::GErrorPtr error;
    const auto value = framework::GObjectPtr<JSCValue>::adopt(
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result,
                                                              error.out()));
    if (!value) {
        resolver->reject(error ? error.message() : "the script failed");
        return;
    }
    const framework::GCharPtr text(
        jsc_value_is_undefined(value.get()) ? nullptr : jsc_value_to_json(value.get(), 0));
    json answer = text.get() ? json::parse(text.get(), nullptr, false) : json();
    resolver->resolve(answer.is_discarded() ? json() : answer);
}

// {label, script}: runs `script` as the body of an async function in that view's page.
void test_eval_in(Invoke invoke, AppHandle& app) {
    framework::WebView* view = find_view(app, invoke.args.value("label", ""));
    if (!view) {
        invoke.resolver.reject("no such web view");
        return;
    }
    const std::string script = invoke.args.value("script", "");
    webkit_web_view_call_async_javascript_function(
        view->view(), script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        nullptr, &on_script_done, new framework::Resolver(invoke.resolver));
}

// {parent, label, url}: a child web view with the emit-only bridge, as the in-app browser makes.
void test_open_browser_view(Invoke invoke, AppHandle& app) {
    framework::Window* parent = app.window(invoke.args.value("parent", "main"));
    if (!parent) {
        invoke.resolver.reject("no such window");
        return;
    }
    framework::WebViewOptions options;
    options.label = invoke.args.value("label", "");
    options.url = invoke.args.value("url", "about:blank");
    options.bridge = framework::BridgeKind::EmitOnly;
    auto view = parent->add_child_webview(options, 10, 10, 300, 200);
    view ? invoke.resolver.resolve(nullptr) : invoke.resolver.reject(view.error());
}

// What reached native listeners, per event name.
struct Recorded {
    std::mutex mutex;
    std::map<std::string, json> events;  // guarded by mutex
};

// {event}: starts recording (once per name) and answers what arrived so far:
// [{payload, source}].
void test_native_events(Invoke invoke, AppHandle& app) {
    static auto recorded = std::make_shared<Recorded>();
    const std::string name = invoke.args.value("event", "");
    std::lock_guard lock(recorded->mutex);
    auto [it, fresh] = recorded->events.try_emplace(name, json::array());
    if (fresh) {
        auto listening = app.listen(name, [rec = recorded, name](const framework::Event& e) {
            std::lock_guard inner(rec->mutex);
            rec->events[name].push_back(
                {{"payload", e.payload}, {"source", e.source_label.value_or("")}});
        });
        if (!listening) {
            invoke.resolver.reject(listening.error());
            return;
        }
    }
    invoke.resolver.resolve(it->second);
}

// {label, paths}: what the window's drop handler does with dropped files.
void test_drop_files(Invoke invoke, AppHandle& app) {
    std::vector<std::string> paths;
    for (const auto& p : invoke.args.value("paths", json::array())) {
        if (p.is_string()) {
            paths.push_back(p.get<std::string>());
        }
    }
    framework::deliver_file_drop(app, invoke.args.value("label", "main"), paths, 1, 1);
    invoke.resolver.resolve(nullptr);
}

}  // namespace

bool dispatch_permission_test_command(Invoke& invoke, AppHandle& app) {
    using Command = void (*)(Invoke, AppHandle&);
    static const std::map<std::string_view, Command> table = {
        {"test_eval_in", test_eval_in},
        {"test_open_browser_view", test_open_browser_view},
        {"test_native_events", test_native_events},
        {"test_drop_files", test_drop_files},
    };
    auto it = table.find(invoke.command);
    if (it == table.end()) {
        return false;
    }
    it->second(std::move(invoke), app);
    return true;
}

}  // namespace devodiz::testing
