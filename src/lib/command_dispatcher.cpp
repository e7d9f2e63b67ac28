#include "lib/command_dispatcher.hpp"

#include "lib/command_table.hpp"

namespace devodiz::lib {

void dispatch_command(framework::Invoke invoke, framework::AppHandle& app) {
    const CommandTable& table = command_table();
    if (auto it = table.find(invoke.command); it != table.end()) {
        it->second(std::move(invoke), app);
        return;
    }
    invoke.resolver.reject("Command " + invoke.command + " not found");
}

}  // namespace devodiz::lib
