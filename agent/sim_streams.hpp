#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace devodiz::agent {

/// The simulation streams the stand-in is playing: each id with the flag that ends it.
struct SimStreams {
    /// Streams played at once; a client that starts more without stopping any has lost count.
    static constexpr std::size_t k_max_streams = 64;

    std::uint64_t next = 1;
    std::map<std::string, std::shared_ptr<bool>> running;
};

}  // namespace devodiz::agent
