#include "lib/host_registry.hpp"
#include "lib/second_screen.hpp"

namespace devodiz::lib {

bridge::CommandResult close_second_screen(const bridge::CommandCall& call) {
    request_second_close(call.app);
    return nullptr;
}

}  // namespace devodiz::lib
