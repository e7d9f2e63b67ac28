#include "framework/plugins/process_plugin.hpp"

#include "framework/app.hpp"

namespace devodiz::framework::plugins {

void ProcessPlugin::handle(std::string_view command, Invoke invoke, AppHandle& app) {
    if (command == "exit") {
        int code = 0;
        if (auto c = invoke.args.find("code"); c != invoke.args.end() && !c->is_null()) {
            if (!c->is_number_integer()) {
                invoke.resolver.reject("invalid args `code` for command `exit`: expected i32");
                return;
            }
            code = c->get<int>();
        }
        invoke.resolver.resolve(nullptr);
        app.exit(code);
        return;
    }
    if (command == "restart") {
        invoke.resolver.resolve(nullptr);
        app.restart();
        return;
    }
    invoke.resolver.reject("Command plugin:process|" + std::string(command) + " not found");
}

}  // namespace devodiz::framework::plugins
