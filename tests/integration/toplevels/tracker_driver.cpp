// The window tracker on the process's own table and environment, as the shell starts it, with
// its emissions and the window operations on standard streams, one line each:
//
//     in:  list | activate ID | minimize ID | close ID
//     out: event JSON | list JSON | ok | error TEXT
//
// The tests under headless sway drive real clients against it.

#include "window_tracker/operations.hpp"
#include "window_tracker/tracker_loop.hpp"

#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

using namespace devodiz::window_tracker;

namespace {

std::mutex output_mutex;

void say(const std::string& line) {
    std::lock_guard lock(output_mutex);
    std::cout << line << std::endl;
}

std::string answer(const std::expected<void, std::string>& result) {
    return result ? "ok" : "error " + result.error();
}

}  // namespace

int main() {
    const imp::ToplevelSink emit = [](const std::vector<imp::ToplevelInfo>& list) {
        say("event " + imp::toplevel_list_json(list).dump());
    };
    std::thread([&emit] {
        imp::run_tracker(imp::shared(), emit, imp::DisplayEnvironment::current());
    }).detach();

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        std::uint32_t id = 0;
        words >> verb >> id;
        if (verb == "list") {
            say("list " + imp::toplevel_list_json(imp::list(imp::shared())).dump());
        } else if (verb == "activate") {
            say(answer(imp::activate(imp::shared(), id)));
        } else if (verb == "minimize") {
            say(answer(imp::minimize(imp::shared(), id)));
        } else if (verb == "close") {
            say(answer(imp::close(imp::shared(), id)));
        } else {
            say("error unknown verb");
        }
    }
    // The tracker thread may still wait on the compositor: leave without tearing anything down.
    std::fflush(stdout);
    std::_Exit(0);
}
