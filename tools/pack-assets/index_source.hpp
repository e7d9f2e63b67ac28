// The generated C++ index of one asset table: records, perfect-hash table, script hash list.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "perfect_hash.hpp"

namespace devodiz::pack_assets {

struct PackedEntry {
    std::string key;
    std::size_t offset;           // bytes into the blob
    std::size_t compressed_size;  // bytes
    std::size_t original_size;    // bytes
};

struct IndexContent {
    std::string_view table_name;           // a C identifier; names the table and its symbols
    std::span<const PackedEntry> entries;  // sorted by key; hash.slots index into it
    const PerfectHash& hash;
    std::span<const std::string> script_hashes;
};

// Defines devodiz::framework::asset_tables::<name>, an AssetTable over constant arrays and the blob
// symbols. The file holds no file bytes, only offsets into the blob, and checks at compile time
// that every key finds its own record.
std::string render_index(const IndexContent& content);

}  // namespace devodiz::pack_assets
