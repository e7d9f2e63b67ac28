#include "server/spawn_server.hpp"

#include <cstdio>

namespace devodiz::server {

void spawn_server(framework::AppHandle) {
    std::fprintf(stderr, "The shell API is not built yet; continuing without it.\n");
}

}  // namespace devodiz::server
