#pragma once

#include <chrono>
#include <cstdint>

namespace devodiz::runtime {

/// Tells when a transfer has stopped moving: fewer than `least_bytes` arrived over the last
/// `window`. It counts from the last moment the transfer had moved by `least_bytes`, so a
/// stall is seen `window` after the last bytes that mattered, however fast they came before.
/// (An average over the last seconds, as transfer libraries keep it, lets a fast start hide a
/// stall for as long as the average remembers it.)
class TransferStall {
  public:
    using Clock = std::chrono::steady_clock;

    TransferStall(Clock::duration window, std::uint64_t least_bytes, Clock::time_point start)
        : window_(window), least_bytes_(least_bytes == 0 ? 1 : least_bytes), since_(start) {}

    /// True once `total` (all bytes received so far) has moved by less than `least_bytes` for
    /// the whole window up to `now`.
    bool stalled(std::uint64_t total, Clock::time_point now) {
        if (total - counted_ >= least_bytes_) {
            counted_ = total;
            since_ = now;
            return false;
        }
        return now - since_ >= window_;
    }

  private:
    Clock::duration window_;
    std::uint64_t least_bytes_;
    std::uint64_t counted_ = 0;
    Clock::time_point since_;
};

}  // namespace devodiz::runtime
