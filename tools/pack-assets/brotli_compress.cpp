#include "brotli_compress.hpp"

#include <brotli/encode.h>

#include <algorithm>

namespace devodiz::pack_assets {

std::expected<std::vector<std::uint8_t>, std::string> brotli_compress(
    std::span<const std::uint8_t> input, BrotliSettings settings) {
    // The bound is 0 for inputs too large to bound; an empty input still needs a stream byte.
    const std::size_t bound = BrotliEncoderMaxCompressedSize(input.size());
    if (bound == 0 && !input.empty()) {
        return std::unexpected(std::to_string(input.size()) + " bytes are too many to compress");
    }
    std::vector<std::uint8_t> output(std::max<std::size_t>(bound, 16));
    std::size_t output_size = output.size();
    if (BrotliEncoderCompress(settings.quality, settings.window_bits, BROTLI_MODE_GENERIC,
                              input.size(), input.data(), &output_size,
                              output.data()) != BROTLI_TRUE) {
        return std::unexpected("Brotli could not compress " + std::to_string(input.size()) +
                               " bytes");
    }
    output.resize(output_size);
    return output;
}

}  // namespace devodiz::pack_assets
