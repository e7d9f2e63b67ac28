#include "lib/capture_screen.hpp"

namespace devodiz::lib {

CommandResult capture_screen(const CommandCall&) {
    return std::unexpected("Screen capture is only implemented for macOS so far");
}

}  // namespace devodiz::lib
