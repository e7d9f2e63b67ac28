#include "framework/asset_store.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/mime_type.hpp"

namespace devodiz::framework {

namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const noexcept {
        BrotliDecoderDestroyInstance(state);
    }
};
using DecoderPtr = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

constexpr std::string_view k_fallback_page = "index.html";
constexpr std::size_t k_sniff_bytes = 16;  // enough for every magic number the MIME table knows

int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::expected<std::string, std::string> percent_decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        const int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            return std::unexpected("the request path \"" + std::string{text} +
                                   "\" has a malformed percent escape at byte " +
                                   std::to_string(i));
        }
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

}  // namespace

AssetEntry AssetStore::entry_of(const AssetRecord& record) const noexcept {
    return AssetEntry{
        .key = record.key,
        .compressed = std::span<const std::uint8_t>{table_->blob_begin + record.offset,
                                                    record.compressed_size},
        .original_size = record.original_size,
    };
}

std::optional<AssetEntry> AssetStore::lookup(std::string_view key) const noexcept {
    const AssetTable& table = *table_;
    if (table.records.empty() || table.seeds.empty() ||
        table.slots.size() != table.records.size()) {
        return std::nullopt;
    }
    const std::uint64_t hash = asset_hash::of_key(key);
    const std::uint32_t seed = table.seeds[asset_hash::bucket_of(hash, table.seeds.size())];
    const std::uint32_t index = table.slots[asset_hash::slot_of(hash, seed, table.slots.size())];
    if (index >= table.records.size()) {
        return std::nullopt;
    }
    const AssetRecord& record = table.records[index];
    if (record.key != key) {
        return std::nullopt;
    }
    return entry_of(record);
}

AssetEntry AssetStore::at(std::size_t index) const {
    if (index >= table_->records.size()) {
        throw std::out_of_range("asset index " + std::to_string(index) + " is past the table's " +
                                std::to_string(size()) + " entries");
    }
    return entry_of(table_->records[index]);
}

std::expected<std::vector<std::uint8_t>, std::string> decompress(const AssetEntry& entry) {
    const std::string quoted_key = "\"" + std::string{entry.key} + "\"";
    DecoderPtr decoder{BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)};
    if (!decoder) {
        return std::unexpected("no memory to decompress " + quoted_key);
    }
    std::vector<std::uint8_t> bytes(entry.original_size);
    // Brotli wants a writable target even when nothing is to be written.
    std::array<std::uint8_t, 1> spare{};
    std::size_t available_in = entry.compressed.size();
    const std::uint8_t* next_in = entry.compressed.data();
    std::size_t available_out = bytes.size();
    std::uint8_t* next_out = bytes.empty() ? spare.data() : bytes.data();

    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            return std::unexpected(quoted_key + " decompresses to more than its recorded " +
                                   std::to_string(entry.original_size) + " bytes");
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return std::unexpected("the compressed stream of " + quoted_key + " is truncated");
        case BROTLI_DECODER_RESULT_ERROR:
        default:
            return std::unexpected(
                "the compressed stream of " + quoted_key + " is corrupt: " +
                BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
    }
    if (available_in != 0) {
        return std::unexpected("the compressed stream of " + quoted_key + " has " +
                               std::to_string(available_in) + " bytes after its end");
    }
    if (available_out != 0) {
        return std::unexpected(quoted_key + " decompresses to " +
                               std::to_string(entry.original_size - available_out) +
                               " bytes, not the recorded " + std::to_string(entry.original_size));
    }
    return bytes;
}

std::expected<ServedAsset, std::string> serve_asset(const AssetStore& store,
                                                    std::string_view request_path) {
    // The scheme handler strips the query already; cut here too so it can never pick an entry.
    const std::string_view raw_path = request_path.substr(0, request_path.find_first_of("?#"));
    auto decoded = percent_decode(raw_path);
    if (!decoded) {
        return std::unexpected(std::move(decoded.error()));
    }
    std::string_view path = *decoded;
    if (path.find('\0') != std::string_view::npos) {
        return std::unexpected("the request path \"" + std::string{raw_path} +
                               "\" decodes to text containing NUL");
    }
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    if (path.empty()) {
        path = k_fallback_page;
    }

    const std::string exact = "/" + std::string{path};
    const std::array<std::string, 4> candidates{
        exact,
        exact + ".html",
        exact + "/index.html",
        "/" + std::string{k_fallback_page},
    };
    for (const std::string& key : candidates) {
        const std::optional<AssetEntry> entry = store.lookup(key);
        if (!entry) {
            continue;
        }
        auto bytes = decompress(*entry);
        if (!bytes) {
            return std::unexpected(std::move(bytes.error()));
        }
        const std::span<const std::uint8_t> head{bytes->data(),
                                                 std::min(bytes->size(), k_sniff_bytes)};
        std::string mime_type = mime_type_for(entry->key, head);
        return ServedAsset{
            .bytes = std::move(*bytes),
            .mime_type = std::move(mime_type),
            .key = std::string{entry->key},
        };
    }
    return std::unexpected("no asset answers \"" + std::string{raw_path} +
                           "\" and the table has no \"/" + std::string{k_fallback_page} +
                           "\" to fall back to");
}

}  // namespace devodiz::framework
