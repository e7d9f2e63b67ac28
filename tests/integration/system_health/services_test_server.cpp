// The shell API as the shell serves it, with the real route table and the real device commands,
// on an application that has its runtime but no window, for the health check and the map
// download. One extra route serves the command path: POST /test/command_path
// {"command": name, "args": …} runs the command and answers, as its message, the record in the
// form the interface receives it.

#include "device_test_server.hpp"

int main() {
    // The map download keeps its files under the application's identifier.
    return devodiz::test_support::run_device_test_server(
        {.missing_args = devodiz::test_support::MissingArgs::null,
         .app = {.identifier = "com.dorvelquist.devodiz"}});
}
