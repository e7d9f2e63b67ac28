#include "perfect_hash.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

#include "framework/asset_store.hpp"

namespace devodiz::pack_assets {

namespace {

namespace asset_hash = framework::asset_hash;

constexpr std::uint32_t k_free = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t k_seed_limit = 1U << 24;  // tries per bucket before giving up

}  // namespace

std::expected<PerfectHash, std::string> build_perfect_hash(std::span<const std::string_view> keys) {
    const std::size_t count = keys.size();
    if (count == 0) {
        return std::unexpected("there are no keys to hash");
    }
    if (count >= k_free) {
        return std::unexpected(std::to_string(count) + " keys are too many for one table");
    }
    std::vector<std::uint64_t> hashes(count);
    std::ranges::transform(keys, hashes.begin(), asset_hash::of_key);

    // Equal hashes can never be told apart by any seed: report them instead of searching forever.
    std::vector<std::uint32_t> by_hash(count);
    std::iota(by_hash.begin(), by_hash.end(), 0U);
    std::ranges::sort(by_hash, {}, [&](std::uint32_t i) { return hashes[i]; });
    for (std::size_t i = 1; i < count; ++i) {
        if (hashes[by_hash[i - 1]] == hashes[by_hash[i]]) {
            const std::string_view first = keys[by_hash[i - 1]];
            const std::string_view second = keys[by_hash[i]];
            return std::unexpected(first == second
                                       ? "the key \"" + std::string{first} + "\" occurs twice"
                                       : "the keys \"" + std::string{first} + "\" and \"" +
                                             std::string{second} + "\" hash alike");
        }
    }

    const std::size_t bucket_count = (count + k_keys_per_bucket - 1) / k_keys_per_bucket;
    std::vector<std::vector<std::uint32_t>> buckets(bucket_count);
    for (std::uint32_t i = 0; i < count; ++i) {
        buckets[asset_hash::bucket_of(hashes[i], bucket_count)].push_back(i);
    }
    // Fullest buckets first, while most slots are still free; ties in bucket order, so the same
    // keys always give the same table.
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, std::ranges::greater{},
                             [&](std::size_t b) { return buckets[b].size(); });

    PerfectHash table{std::vector<std::uint32_t>(bucket_count, 0),
                      std::vector<std::uint32_t>(count, k_free)};
    std::vector<std::size_t> chosen;
    for (const std::size_t bucket : order) {
        const std::vector<std::uint32_t>& members = buckets[bucket];
        if (members.empty()) {
            break;  // the rest are empty too
        }
        bool placed = false;
        for (std::uint32_t seed = 0; seed < k_seed_limit && !placed; ++seed) {
            chosen.clear();
            placed = true;
            for (const std::uint32_t key : members) {
                const std::size_t slot = asset_hash::slot_of(hashes[key], seed, count);
                if (table.slots[slot] != k_free ||
                    std::ranges::find(chosen, slot) != chosen.end()) {
                    placed = false;
                    break;
                }
                chosen.push_back(slot);
            }
            if (placed) {
                table.seeds[bucket] = seed;
                for (std::size_t i = 0; i < members.size(); ++i) {
                    table.slots[chosen[i]] = members[i];
                }
            }
        }
        if (!placed) {
            return std::unexpected("no seed below " + std::to_string(k_seed_limit) +
                                   " places the " + std::to_string(members.size()) +
                                   " keys of bucket " + std::to_string(bucket));
        }
    }
    return table;
}

}  // namespace devodiz::pack_assets
