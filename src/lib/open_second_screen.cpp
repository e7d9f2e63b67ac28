#include "framework/window.hpp"
#include "lib/host_registry.hpp"
#include "lib/second_screen.hpp"
#include "runtime/main_thread.hpp"

#include <gtk/gtk.h>

namespace devodiz::lib {

bridge::CommandResult open_second_screen(const bridge::CommandCall& call) {
    if (framework::Window* existing = call.app.window(k_second_label)) {
        gtk_window_present(existing->gtk_window());
        return nullptr;
    }
    framework::WindowConfig config;
    config.label = k_second_label;
    config.url = "index.html?screen=second";
    config.title = "DevodIZ";
    auto created = call.app.create_window(config);
    if (!created) {
        return std::unexpected(created.error());
    }
    // Already on the main thread: the placement runs now, before the command answers.
    runtime::run_on_main([app = call.app] { place_second_gtk(app); });
    return nullptr;
}

}  // namespace devodiz::lib
