#include "lib/window_events.hpp"

namespace devodiz::lib {

void on_window_event(framework::Window&, framework::WindowEvent&) {}

}  // namespace devodiz::lib
