#pragma once

#include <span>
#include <vector>

namespace devodiz::voice {

/// One mono sample per whole frame of `channels` interleaved samples: the mean of the frame.
/// Samples of an incomplete last frame are dropped; with fewer than two channels the samples
/// come back as they are.
std::vector<float> fold_to_mono(std::span<const float> interleaved, unsigned channels);

}  // namespace devodiz::voice
