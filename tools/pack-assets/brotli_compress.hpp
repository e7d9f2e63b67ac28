// One complete Brotli stream per file.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace devodiz::pack_assets {

struct BrotliSettings {
    int quality;      // 0..11
    int window_bits;  // 10..24
};

std::expected<std::vector<std::uint8_t>, std::string> brotli_compress(
    std::span<const std::uint8_t> input, BrotliSettings settings);

}  // namespace devodiz::pack_assets
