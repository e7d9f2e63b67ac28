// command_handlers(): every area's handlers in one set. It is the one place that names all the
// areas, so a program built from a single area (its test hosts) links only that area.

#include "lib/command_handlers.hpp"

#include "browser/registry.hpp"
#include "lib/agent_link_registry.hpp"
#include "lib/host_registry.hpp"
#include "pty/registry.hpp"
#include "toplevels/registry.hpp"
#include "voice/commands/registry.hpp"

#include <cstdio>

namespace devodiz::lib {

const CommandHandlers& command_handlers() {
    static const CommandHandlers handlers = [] {
        CommandHandlers h;
        // One line per area; each area's registry lives in its own folder.
        h.add(k_host_commands);
        h.add(voice::k_commands);
        h.add(toplevels::k_commands);
        h.add(pty::k_commands);
        h.add(k_agent_link_commands);
        h.add(browser::k_commands);
        for (const auto& problem : h.problems()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
        }
        return h;
    }();
    return handlers;
}

}  // namespace devodiz::lib
