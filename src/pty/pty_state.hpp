#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace devodiz::pty {

class PtySession;

/// The terminal sessions by session id, in the application's managed state.
struct PtyState {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, std::shared_ptr<PtySession>> sessions;
};

}  // namespace devodiz::pty
