#include "commands/maps/area_locks.hpp"

namespace devodiz::commands::maps {

AreaLocks::Hold::Hold(AreaLocks& locks, std::string slug) : locks_(locks), slug_(std::move(slug)) {
    std::unique_lock lock(locks_.mutex_);
    locks_.released_.wait(lock, [this] { return !locks_.held_.contains(slug_); });
    locks_.held_.insert(slug_);
}

AreaLocks::Hold::~Hold() {
    {
        std::lock_guard lock(locks_.mutex_);
        locks_.held_.erase(slug_);
    }
    locks_.released_.notify_all();
}

AreaLocks& area_locks() {
    // The maps area's one piece of shared state, behind its own mutex.
    static AreaLocks locks;
    return locks;
}

}  // namespace devodiz::commands::maps
