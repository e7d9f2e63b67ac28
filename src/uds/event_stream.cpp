#include "uds/event_stream.hpp"

#include <cstdio>

namespace devodiz::uds {

void start_event_stream(framework::AppHandle) {
    std::fprintf(stderr, "The agent event stream is not built yet; continuing without it.\n");
}

}  // namespace devodiz::uds
