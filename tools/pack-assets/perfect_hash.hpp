// A minimal perfect hash over a fixed key set, by hash and displace: keys fall into buckets, and
// each bucket gets the first seed that sends all its keys to free slots. Looking a key up then
// takes one hash, one seed and one slot, with the functions of framework/asset_store.hpp.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::pack_assets {

struct PerfectHash {
    std::vector<std::uint32_t> seeds;  // one per bucket
    std::vector<std::uint32_t> slots;  // slot -> index into the keys given; one slot per key
};

// About five keys per bucket: few seeds to store, and every bucket still finds its seed quickly.
inline constexpr std::size_t k_keys_per_bucket = 5;

// Fails on an empty or repeated key set, or (practically never) when two keys hash alike.
std::expected<PerfectHash, std::string> build_perfect_hash(std::span<const std::string_view> keys);

}  // namespace devodiz::pack_assets
