#include "browser/placement.hpp"

#include "browser/browser_views.hpp"
#include "browser/device_rect.hpp"
#include "browser/overlay_layer.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdio>

namespace devodiz::browser {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;

constexpr unsigned k_last_attempt = 8;
constexpr auto k_retry_delay = 120ms;
constexpr auto k_probe_delay = 400ms;
constexpr auto k_cleanup_delay = 50ms;

struct Request {
    std::string label;
    LogicalRect rect;
    unsigned attempt = 0;
};

void log_line(const std::string& text) {
    std::fprintf(stderr, "[browser] %s\n", text.c_str());
}

void place_attempt(const framework::AppHandle& app, Request request);

// Runs `step` on the main thread after `delay`, from a task of the runtime.
template <class Step>
void after(const framework::AppHandle& app, std::chrono::milliseconds delay, Step step,
           std::string what) {
    auto task = [](asio::any_io_executor executor, std::chrono::milliseconds wait,
                   Step then) -> asio::awaitable<void> {
        asio::steady_timer timer(executor, wait);
        co_await timer.async_wait(asio::use_awaitable);
        runtime::run_on_main(std::move(then));
    };
    app.runtime().spawn(task(app.runtime().executor(), delay, std::move(step)), std::move(what));
}

void place_later(const framework::AppHandle& app, Request request) {
    ++request.attempt;
    auto step = [app, request]() { place_attempt(app, request); };
    after(app, k_retry_delay, std::move(step), "the placement of " + request.label);
}

void probe(const framework::AppHandle& app, const std::string& label, const DeviceRect& wanted) {
    auto step = [app, label, wanted]() {
        auto open = find_browser_view(app, label);
        if (!open) {
            return;
        }
        GtkWidget* widget = open->view->widget();
        GtkAllocation alloc;
        gtk_widget_get_allocation(widget, &alloc);
        GtkWidget* parent = gtk_widget_get_parent(widget);
        char line[512];
        std::snprintf(line, sizeof line,
                      "probe %s: parent=%s alloc=(%d,%d %dx%d) wanted=(%d,%d %dx%d) visible=%s",
                      label.c_str(), parent ? G_OBJECT_TYPE_NAME(parent) : "none", alloc.x, alloc.y,
                      alloc.width, alloc.height, wanted.x, wanted.y, wanted.width, wanted.height,
                      gtk_widget_get_visible(widget) ? "true" : "false");
        log_line(line);
    };
    after(app, k_probe_delay, std::move(step), "the placement probe of " + label);
}

void place_attempt(const framework::AppHandle& app, Request request) {
    auto open = find_browser_view(app, request.label);
    if (!open) {
        if (request.attempt >= k_last_attempt) {
            log_line("place " + request.label + ": webview never appeared in the registry");
        } else {
            place_later(app, std::move(request));
        }
        return;
    }
    framework::Window* window = host_window(app);
    if (!window) {
        log_line("place " + request.label + ": no window");
        return;
    }
    GtkWindow* gtk_window = window->gtk_window();
    if (!gtk_window) {
        log_line("place " + request.label + ": no gtk_window");
        return;
    }
    const int scale_factor = gtk_widget_get_scale_factor(GTK_WIDGET(gtk_window));
    const double scale = scale_factor > 0 ? scale_factor : 1.0;
    const LogicalRect& r = request.rect;
    const DeviceRect device = device_rect(r.x, r.y, r.width, r.height, scale);
    // GTK 3 lays widgets out in logical pixels and scales them itself, so the widgets get the
    // logical rectangle; the device rectangle is what the output shows.
    const DeviceRect logical = device_rect(r.x, r.y, r.width, r.height, 1.0);
    auto placed = place_webview_widget(gtk_window, open->view->widget(), logical);
    if (!placed) {
        log_line("place " + request.label + ": " + placed.error());
        return;
    }
    log_line("placed " + request.label + " at=(" + std::to_string(device.x) + "," +
             std::to_string(device.y) + ") size=" + std::to_string(device.width) + "x" +
             std::to_string(device.height) + " scale=" + scale_text(scale) +
             " reparented=" + (*placed ? "true" : "false"));
    probe(app, request.label, device);
}

}  // namespace

void place_webview(const framework::AppHandle& app, std::string label, LogicalRect rect) {
    runtime::run_on_main(
        [app, request = Request{std::move(label), rect, 0}]() { place_attempt(app, request); });
}

void schedule_layer_cleanup(const framework::AppHandle& app) {
    auto step = [app]() {
        if (framework::Window* window = host_window(app); window && window->gtk_window()) {
            if (hide_empty_layer(window->gtk_window())) {
                log_line("hid the empty browser layer");
            }
        }
    };
    after(app, k_cleanup_delay, std::move(step), "the browser layer clean-up");
}

}  // namespace devodiz::browser
