#include "lib/host_registry.hpp"

#include "lib/capture_screen.hpp"
#include "lib/open_path.hpp"
#include "lib/run_command.hpp"
#include "lib/second_screen.hpp"

namespace devodiz::lib {

void register_host_commands(CommandHandlers& handlers) {
    handlers.add("capture_screen", SyncHandler(capture_screen));
    // Synchronous by the table, but the shell command runs as a task: a long command line
    // must not freeze both windows.
    handlers.add("run_command", AsyncHandler(run_command));
    handlers.add("open_path", SyncHandler(open_path));
    handlers.add("open_second_screen", SyncHandler(open_second_screen));
    handlers.add("close_second_screen", SyncHandler(close_second_screen));
}

}  // namespace devodiz::lib
