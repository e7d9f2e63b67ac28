#include "toplevels/tracker.hpp"

#include <cstdio>

namespace devodiz::toplevels {

std::expected<void, std::string> start_tracker(framework::AppHandle) {
    std::fprintf(stderr, "The window tracker is not built yet; continuing without it.\n");
    return {};
}

}  // namespace devodiz::toplevels
