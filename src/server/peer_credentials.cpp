#include "server/peer_credentials.hpp"

#include <sys/socket.h>
#include <unistd.h>

namespace devodiz::server {

bool peer_may_connect(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
        return false;
    }
    return peer.uid == ::geteuid() || peer.uid == 0;
}

}  // namespace devodiz::server
