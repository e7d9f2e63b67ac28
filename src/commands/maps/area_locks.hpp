#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

namespace devodiz::commands::maps {

/// One lock per slug, so two downloads of the same area never write the same partial file at
/// once: the second waits until the first has finished (its archive in place or its partial file
/// gone). Downloads of different areas do not wait for each other. Thread-safe.
class AreaLocks {
  public:
    /// Holds the lock of one slug for its lifetime.
    class Hold {
      public:
        Hold(AreaLocks& locks, std::string slug);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        AreaLocks& locks_;
        std::string slug_;
    };

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::set<std::string, std::less<>> held_;  // slugs being downloaded
};

/// The map downloads' locks, shared by every download of this process.
AreaLocks& area_locks();

}  // namespace devodiz::commands::maps
