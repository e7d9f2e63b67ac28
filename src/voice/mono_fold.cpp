#include "voice/mono_fold.hpp"

namespace devodiz::voice {

std::vector<float> fold_to_mono(std::span<const float> interleaved, unsigned channels) {
    if (channels < 2) {
        return {interleaved.begin(), interleaved.end()};
    }
    const std::size_t frames = interleaved.size() / channels;
    std::vector<float> mono(frames);
    const float* sample = interleaved.data();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float sum = 0.0f;
        for (unsigned c = 0; c < channels; ++c) {
            sum += *sample++;
        }
        mono[frame] = sum / static_cast<float>(channels);
    }
    return mono;
}

}  // namespace devodiz::voice
