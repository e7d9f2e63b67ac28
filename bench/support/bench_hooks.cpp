#include "support/bench_hooks.hpp"

#include "framework/app.hpp"
#include "framework/window.hpp"
#include "support/bench_page_script.hpp"
#include "support/bench_session.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace devodiz::bench {
namespace {

// The page reaches native code through the bridge, exactly as the interface does.
constexpr BenchPageHooks k_hooks{
    .call = "((bridge) => (i) => bridge.invoke('test_echo', { i }))(window.__DEVODIZ__)",
    .report =
        "((bridge) => (name, value) => bridge.invoke('plugin:bench|report', { name, value }))"
        "(window.__DEVODIZ__)",
};

class BenchPlugin final : public framework::Plugin {
  public:
    explicit BenchPlugin(std::optional<BenchMode> mode) : mode_(mode) {}

    std::string_view name() const override { return "bench"; }

    std::string init_script() const override {
        return mode_ ? bench_page_script(*mode_, k_hooks) : std::string();
    }

    void setup(framework::AppHandle& app) override {
        if (!mode_) {
            return;
        }
        // Weak: the application owns this plugin.
        session_.emplace(*mode_, [core = std::weak_ptr(app.core())](int status) {
            if (auto c = core.lock()) {
                framework::AppHandle(c).exit(status);
            }
        });
        session_->mark("setup");
        // The manifest's windows are created on the loop's first turn, before this idle runs.
        app_ = std::weak_ptr(app.core());
        g_idle_add(&BenchPlugin::on_windows_created, this);
    }

    void handle(std::string_view command, framework::Invoke invoke,
                framework::AppHandle&) override {
        if (command != "report") {
            invoke.resolver.reject("Command plugin:bench|" + std::string(command) + " not found");
            return;
        }
        if (!session_) {
            invoke.resolver.reject("benchmarks are off (DEVODIZ_BENCH is not set)");
            return;
        }
        auto name = invoke.args.find("name");
        if (name == invoke.args.end() || !name->is_string()) {
            invoke.resolver.reject("invalid args `name` for command `report`: expected a string");
            return;
        }
        auto done = session_->on_report(name->get_ref<const std::string&>(),
                                        invoke.args.value("value", nlohmann::json()));
        if (!done) {
            invoke.resolver.reject(done.error());
            return;
        }
        invoke.resolver.resolve(nullptr);
    }

  private:
    static gboolean on_windows_created(gpointer self) {
        auto& plugin = *static_cast<BenchPlugin*>(self);
        auto core = plugin.app_.lock();
        framework::Window* main = core ? framework::AppHandle(core).window("main") : nullptr;
        if (main) {
            // The view lives as long as the window; the plugin as long as the application.
            g_signal_connect(main->webview().view(), "load-changed",
                             G_CALLBACK(&BenchPlugin::on_load_changed), self);
        }
        return G_SOURCE_REMOVE;
    }

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        auto& plugin = *static_cast<BenchPlugin*>(self);
        if (event == WEBKIT_LOAD_COMMITTED) {
            plugin.session_->mark("committed");
        } else if (event == WEBKIT_LOAD_FINISHED) {
            plugin.session_->mark("loaded");
        }
    }

    std::optional<BenchMode> mode_;
    std::weak_ptr<framework::AppCore> app_;
    std::optional<BenchSession> session_;  // main thread only
};

}  // namespace

std::unique_ptr<framework::Plugin> make_bench_plugin() {
    const char* value = std::getenv("DEVODIZ_BENCH");
    std::optional<BenchMode> mode;
    if (value && *value) {
        mode = parse_bench_mode(value);
        if (!mode) {
            std::fprintf(stderr,
                         "DEVODIZ_BENCH is \"%s\"; it must be invoke, paint or memory. The "
                         "benchmarks stay off.\n",
                         value);
        }
    }
    return std::make_unique<BenchPlugin>(mode);
}

}  // namespace devodiz::bench
