#include "testing/test_commands.hpp"

#include "framework/app_core.hpp"
#include "framework/channel.hpp"
#include "framework/plugins/http_plugin.hpp"
#include "framework/window.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/runtime.hpp"
#include "testing/dispatch_probe.hpp"
#include "testing/permission_test_commands.hpp"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>

namespace devodiz::testing {
namespace {

using framework::AppHandle;
using framework::Invoke;
using nlohmann::json;

std::string thread_id_text(std::thread::id id) {
    std::ostringstream s;
    s << id;
    return s.str();
}

void test_echo(Invoke invoke, AppHandle&) {
    invoke.resolver.resolve(invoke.args);
}

// Emits `count` events named `event` with payloads 0..count-1 from one runtime thread.
void test_emit_burst(Invoke invoke, AppHandle& app) {
    const std::string event = invoke.args.value("event", "test-burst");
    const int count = invoke.args.value("count", 0);
    boost::asio::post(app.runtime().io(), [app, event, count, resolver = invoke.resolver] {
        for (int i = 0; i < count; ++i) {
            if (auto ok = app.emit(event, i); !ok) {
                resolver.reject(ok.error());
                return;
            }
        }
        resolver.resolve(count);
    });
}

// Sends `count` texts "0".."count-1" through the channel from a worker thread.
void test_channel_burst(Invoke invoke, AppHandle& app) {
    auto channel = framework::Channel::from_arg(invoke.args.value("channel", json()),
                                                app.delivery(), invoke.webview_label);
    if (!channel) {
        invoke.resolver.reject("invalid args `channel` for command `test_channel_burst`: " +
                               channel.error());
        return;
    }
    const int count = invoke.args.value("count", 0);
    auto queued = app.runtime().post_blocking([ch = *channel, count, resolver = invoke.resolver] {
        for (int i = 0; i < count; ++i) {
            ch.send_text(std::to_string(i));
        }
        resolver.resolve(count);
    });
    if (!queued) {
        invoke.resolver.reject(queued.error());
    }
}

// Reports where run_on_main ran its closure, called from the main thread and from a worker.
void test_run_on_main(Invoke invoke, AppHandle& app) {
    const auto main_id = std::this_thread::get_id();
    bool inline_ran = false;
    std::thread::id inline_id;
    runtime::run_on_main([&] {
        inline_ran = true;
        inline_id = std::this_thread::get_id();
    });
    json result = {{"main", thread_id_text(main_id)},
                   {"inline", inline_ran},
                   {"inlineThread", thread_id_text(inline_id)}};
    auto queued = app.runtime().post_blocking([result, resolver = invoke.resolver]() mutable {
        result["worker"] = thread_id_text(std::this_thread::get_id());
        runtime::run_on_main([result, resolver]() mutable {
            result["fromWorker"] = thread_id_text(std::this_thread::get_id());
            result["fromWorkerIsMain"] = runtime::is_main_thread();
            resolver.resolve(result);
        });
    });
    if (!queued) {
        invoke.resolver.reject(queued.error());
    }
}

// How many transfers of the HTTP plugin are not yet freed.
void test_http_transfers(Invoke invoke, AppHandle& app) {
    for (auto& plugin : app.core()->plugins) {
        if (auto* http = dynamic_cast<framework::plugins::HttpPlugin*>(plugin.get())) {
            invoke.resolver.resolve(http->transfer_count());
            return;
        }
    }
    invoke.resolver.reject("no HTTP plugin");
}

void test_open_window(Invoke invoke, AppHandle& app) {
    framework::WindowConfig config;
    config.label = invoke.args.value("label", "");
    config.url = invoke.args.value("url", "index.html");
    config.title = config.label;
    config.width = 400;
    config.height = 300;
    auto w = app.create_window(config);
    if (!w) {
        invoke.resolver.reject(w.error());
        return;
    }
    invoke.resolver.resolve(nullptr);
}

// Answers the label the call arrived from, whatever the page put in its arguments.
void test_whoami(Invoke invoke, AppHandle&) {
    invoke.resolver.resolve(invoke.webview_label);
}

// Opens a child web view with an application page inside the window `parent`.
void test_open_child(Invoke invoke, AppHandle& app) {
    framework::Window* parent = app.window(invoke.args.value("parent", "main"));
    if (!parent) {
        invoke.resolver.reject("no such window");
        return;
    }
    framework::WebViewOptions options;
    options.label = invoke.args.value("label", "");
    options.url = framework::app_url(invoke.args.value("url", "index.html"));
    auto view = parent->add_child_webview(options, 10, 10, 300, 200);
    if (!view) {
        invoke.resolver.reject(view.error());
        return;
    }
    // The harness cannot reach a child's page directly: run the given script once it loaded.
    if (auto script = invoke.args.value("script", ""); !script.empty()) {
        auto* held = new std::string(std::move(script));
        g_signal_connect_data(
            (*view)->view(), "load-changed",
            G_CALLBACK(+[](WebKitWebView* web, WebKitLoadEvent event, gpointer data) {
                if (event != WEBKIT_LOAD_FINISHED) {
                    return;
                }
                const auto* text = static_cast<std::string*>(data);
                webkit_web_view_evaluate_javascript(web, text->c_str(), -1, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr);
            }),
            held, +[](gpointer data, GClosure*) { delete static_cast<std::string*>(data); },
            GConnectFlags{});
    }
    invoke.resolver.resolve(nullptr);
}

void test_exit(Invoke invoke, AppHandle& app) {
    invoke.resolver.resolve(nullptr);
    app.exit(invoke.args.value("code", 0));
}

/// Measures how late closures posted to the main thread run: a worker posts one every
/// `k_stall_probe_period` and keeps the longest wait between posting and running.
class MainThreadStallProbe {
  public:
    static constexpr std::chrono::milliseconds k_stall_probe_period{2};

    void start() {
        stop();
        running_ = true;
        worst_us_ = 0;
        worker_ = std::thread([this] {
            while (running_) {
                const auto posted = std::chrono::steady_clock::now();
                auto ran = std::make_shared<std::atomic<bool>>(false);
                runtime::post_to_main([this, posted, ran] {
                    const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - posted)
                                            .count();
                    worst_us_ = std::max<std::int64_t>(worst_us_, waited);
                    *ran = true;
                });
                std::this_thread::sleep_for(k_stall_probe_period);
                // One closure at a time: a stalled loop is measured, not flooded.
                while (running_ && !*ran) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        });
    }
    /// The longest wait so far, in ms.
    double stop() {
        running_ = false;
        if (worker_.joinable()) {
            worker_.join();
        }
        return static_cast<double>(worst_us_.load()) / 1000.0;
    }
    ~MainThreadStallProbe() { stop(); }

  private:
    std::atomic<bool> running_{false};
    std::atomic<std::int64_t> worst_us_{0};  // us
    std::thread worker_;
};

// {action: "start"} starts the probe; {action: "stop"} stops it and answers {worstMs}.
void test_main_stall_probe(Invoke invoke, AppHandle&) {
    // Main thread only (synchronous test commands run there), so no lock is needed.
    static MainThreadStallProbe probe;
    const std::string action = invoke.args.value("action", "");
    if (action == "start") {
        probe.start();
        invoke.resolver.resolve(nullptr);
    } else if (action == "stop") {
        invoke.resolver.resolve(json{{"worstMs", probe.stop()}});
    } else {
        invoke.resolver.reject("`action` must be \"start\" or \"stop\"");
    }
}

// Turns the dispatcher's probe on or off ({enabled}); answers {enabled, runs, taggedRuns}.
void test_dispatch_probe(Invoke invoke, AppHandle& app) {
    auto probe = app.state<DispatchProbe>();
    if (!probe) {
        invoke.resolver.reject("the dispatch probe is not set up");
        return;
    }
    if (auto enabled = invoke.args.find("enabled"); enabled != invoke.args.end()) {
        if (!enabled->is_boolean()) {
            invoke.resolver.reject("`enabled` must be true or false");
            return;
        }
        probe->enabled = enabled->get<bool>();
    }
    invoke.resolver.resolve(json{{"enabled", probe->enabled.load()},
                                 {"runs", probe->runs.load()},
                                 {"taggedRuns", probe->tagged_runs()}});
}

using TestCommand = void (*)(Invoke, AppHandle&);

const std::map<std::string_view, TestCommand>& test_commands() {
    static const std::map<std::string_view, TestCommand> table = {
        {"test_echo", test_echo},
        {"test_emit_burst", test_emit_burst},
        {"test_channel_burst", test_channel_burst},
        {"test_run_on_main", test_run_on_main},
        {"test_http_transfers", test_http_transfers},
        {"test_open_window", test_open_window},
        {"test_exit", test_exit},
        {"test_whoami", test_whoami},
        {"test_open_child", test_open_child},
        {"test_dispatch_probe", test_dispatch_probe},
        {"test_main_stall_probe", test_main_stall_probe},
    };
    return table;
}

}  // namespace

bool dispatch_test_command(Invoke& invoke, AppHandle& app) {
    const auto& table = test_commands();
    auto it = table.find(invoke.command);
    if (it == table.end()) {
        return dispatch_permission_test_command(invoke, app);
    }
    it->second(std::move(invoke), app);
    return true;
}

}  // namespace devodiz::testing
