#pragma once

namespace devodiz::server {

/// True when the process at the other end of the connected Unix socket `fd` runs as this
/// process's user or as root. Anything else, a failed lookup included, is false.
bool peer_may_connect(int fd);

}  // namespace devodiz::server
