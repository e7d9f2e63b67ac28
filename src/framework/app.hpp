#pragma once

#include "framework/config.hpp"
#include "framework/invoke.hpp"
#include "framework/plugin.hpp"
#include "framework/window_event.hpp"

#include <nlohmann/json.hpp>

#include <any>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::framework {

class AppCore;
class Window;
class DeliveryQueue;

/// Application-level events given to the run-event handler.
enum class RunEvent { Ready, Exit };

/// An event as native listeners receive it.
struct Event {
    std::string name;
    nlohmann::json payload;
    std::optional<std::string> source_label;  // the web view that emitted it, if a page did
};

using ListenerId = std::uint64_t;

/// A cheap, copyable reference to the running application, usable from any thread unless a
/// method says "main thread only".
class AppHandle {
  public:
    explicit AppHandle(std::shared_ptr<AppCore> core);

    const Context& context() const;
    runtime::Runtime& runtime() const;

    /// Shared state registered on the builder; nullptr if none of that type was registered.
    template <class T>
    std::shared_ptr<T> state() const {
        auto p = state_of(typeid(T));
        return p ? std::static_pointer_cast<T>(p) : nullptr;
    }

    /// Sends an event to every application page and native listener. Any thread; never waits.
    std::expected<void, std::string> emit(std::string_view name,
                                          const nlohmann::json& payload) const;
    /// Sends an event to the page of one web view only. Any thread; never waits.
    std::expected<void, std::string> emit_to(std::string_view label, std::string_view name,
                                             const nlohmann::json& payload) const;
    /// Native listener; called on the emitting thread (the main thread for page events).
    std::expected<ListenerId, std::string> listen(std::string_view name,
                                                  std::function<void(const Event&)> handler) const;
    void unlisten(ListenerId id) const;

    /// Main thread only: the window with this label, or nullptr.
    Window* window(std::string_view label) const;
    /// Main thread only: labels of the open windows.
    std::vector<std::string> window_labels() const;
    /// Main thread only: creates and shows a window with an application page or URL.
    std::expected<Window*, std::string> create_window(const WindowConfig& config) const;

    std::weak_ptr<DeliveryQueue> delivery() const;

    /// Ends the event loop; the exit event runs, then the process ends with `code`.
    void exit(int code) const;
    /// Like exit, but the program starts again afterwards, as a new process from the path of
    /// its file (so an installed update is what starts).
    void restart() const;

    const std::shared_ptr<AppCore>& core() const { return core_; }

  private:
    std::shared_ptr<void> state_of(std::type_index type) const;
    std::shared_ptr<AppCore> core_;
};

using SetupHook = std::function<std::expected<void, std::string>(AppHandle&)>;
using WindowEventHandler = std::function<void(Window&, WindowEvent&)>;
/// Main thread: the page of the web view `label` is being left (a navigation or reload starts,
/// or the view closes); work it started that only it could take must end.
using PageLeftHook = std::function<void(const std::string& label)>;
using CommandHandler = std::function<void(Invoke, AppHandle&)>;
using RunEventHandler = std::function<void(AppHandle&, RunEvent)>;

/// Builds the application: plugins in order, shared state, the three handlers.
class AppBuilder {
  public:
    AppBuilder();
    AppBuilder& plugin(std::unique_ptr<Plugin> plugin);
    template <class T>
    AppBuilder& manage(std::shared_ptr<T> value) {
        state_[typeid(T)] = std::move(value);
        return *this;
    }
    AppBuilder& setup(SetupHook hook);
    AppBuilder& on_window_event(WindowEventHandler handler);
    AppBuilder& invoke_handler(CommandHandler handler);
    AppBuilder& on_page_left(PageLeftHook hook);

    /// Initialises the windowing layer and the plugins; creates no window.
    std::expected<class App, std::string> build(Context context);

  private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> state_;
    SetupHook setup_;
    WindowEventHandler window_event_;
    CommandHandler command_;
    std::vector<PageLeftHook> page_left_;
};

/// Options only a test build reads.
struct AutomationOptions {
    bool enabled = false;  // WebKit automation for the WebDriver harness
};

class App {
  public:
    explicit App(std::shared_ptr<AppCore> core) : core_(std::move(core)) {}
    AppHandle handle() const { return AppHandle(core_); }
    void set_automation(AutomationOptions options);
    /// Runs the event loop and never returns: the process ends on the exit path.
    [[noreturn]] void run(RunEventHandler on_run_event);

  private:
    std::shared_ptr<AppCore> core_;
};

}  // namespace devodiz::framework
