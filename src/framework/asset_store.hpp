// The interface's files, compressed and linked into the program, looked up by URL path.
//
// The build step (tools/pack-assets) turns a build output directory into an `AssetTable`: a
// generated index (records, a perfect-hash table over the keys, the script hash list) and one
// blob of Brotli streams placed in the binary by the assembler. Nothing here is built or cached at
// run time: a lookup hashes the key once and compares one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::framework {

// One file as the build step laid it out; the generated index holds these sorted by key.
struct AssetRecord {
    std::string_view key;         // "/" + path relative to the build output directory
    std::size_t offset;           // bytes into the blob
    std::size_t compressed_size;  // bytes
    std::size_t original_size;    // bytes
};

// A whole generated table. Every member points into constant data of the program.
struct AssetTable {
    std::span<const AssetRecord> records;             // sorted by key
    std::span<const std::uint32_t> seeds;             // one per hash bucket
    std::span<const std::uint32_t> slots;             // slot -> index into `records`
    const std::uint8_t* blob_begin;                   // the concatenated Brotli streams
    const std::uint8_t* blob_end;                     //
    std::span<const std::string_view> script_hashes;  // "'sha256-…'" per JavaScript file
};

// The hash the build step uses to place keys and the store uses to find them again; both must
// agree bit for bit, which is why it lives here, beside the layout.
namespace asset_hash {

inline constexpr std::uint64_t k_seed_step = 0x9e3779b97f4a7c15ULL;

constexpr std::uint64_t mix(std::uint64_t value) noexcept {
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    value ^= value >> 31;
    return value;
}

// FNV-1a over the key's bytes, then a finaliser so both halves are well spread.
constexpr std::uint64_t of_key(std::string_view key) noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : key) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    return mix(hash);
}

constexpr std::size_t bucket_of(std::uint64_t key_hash, std::size_t bucket_count) noexcept {
    return static_cast<std::size_t>((key_hash >> 32) % bucket_count);
}

constexpr std::size_t slot_of(std::uint64_t key_hash, std::uint32_t seed,
                              std::size_t slot_count) noexcept {
    return static_cast<std::size_t>(mix(key_hash + (std::uint64_t{seed} + 1) * k_seed_step) %
                                    slot_count);
}

}  // namespace asset_hash

// The generated tables. Each is defined by the index that `pack-assets --name <name>` writes; a
// program declares and links only the ones it uses. The shell links "app".
namespace asset_tables {
extern const AssetTable app;
}  // namespace asset_tables

struct AssetEntry {
    std::string_view key;
    std::span<const std::uint8_t> compressed;  // one complete Brotli stream
    std::size_t original_size;                 // bytes
};

// A view over a generated table; cheap to copy. The table outlives every store (it is constant
// data of the program).
class AssetStore {
  public:
    explicit constexpr AssetStore(const AssetTable& table) noexcept : table_(&table) {}

    // The interface's own files, linked into this program. Inline so that programs which never
    // call it need not link the table.
    static AssetStore embedded() noexcept { return AssetStore{asset_tables::app}; }

    // Exact key, case included ("/index.html"); nothing when no entry has that key.
    std::optional<AssetEntry> lookup(std::string_view key) const noexcept;

    std::size_t size() const noexcept { return table_->records.size(); }
    // Entries in key order. Throws std::out_of_range when `index >= size()`.
    AssetEntry at(std::size_t index) const;

    std::span<const std::string_view> script_hashes() const noexcept {
        return table_->script_hashes;
    }

  private:
    AssetEntry entry_of(const AssetRecord& record) const noexcept;

    const AssetTable* table_;  // borrowed: constant data of the program
};

struct ServedAsset {
    std::vector<std::uint8_t> bytes;
    std::string mime_type;
    std::string key;  // the entry that answered, e.g. "/index.html"
};

// Answers a request of the application's own scheme. `request_path` is the URL's path as sent
// (percent-encoded); anything from '?' or '#' on is ignored. The decoded path, without its leading
// "/", is tried as it is, with ".html", with "/index.html", and last "index.html" is answered.
// Fails on a malformed percent escape, a NUL in the decoded path, a table without "index.html"
// or a stream that does not decompress to its recorded size.
std::expected<ServedAsset, std::string> serve_asset(const AssetStore& store,
                                                    std::string_view request_path);

// Decompresses an entry into a new buffer. Fails, with the reason, on a corrupt or truncated
// stream, trailing bytes after the stream, or a size other than `entry.original_size`.
std::expected<std::vector<std::uint8_t>, std::string> decompress(const AssetEntry& entry);

}  // namespace devodiz::framework
