#include "lib/host_registry.hpp"

namespace devodiz::lib {

bridge::CommandResult capture_screen(const bridge::CommandCall&) {
    return std::unexpected("Screen capture is only implemented for macOS so far");
}

}  // namespace devodiz::lib
