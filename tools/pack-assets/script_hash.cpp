#include "script_hash.hpp"

#include <sodium.h>

#include <array>

namespace devodiz::pack_assets {

bool is_script_key(std::string_view key) {
    return key.ends_with(".js") || key.ends_with(".mjs");
}

std::string script_source_hash(std::span<const std::uint8_t> bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
    std::array<char,
               sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)>
        base64{};
    sodium_bin2base64(base64.data(), base64.size(), digest.data(), digest.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    return "'sha256-" + std::string{base64.data()} + "'";
}

}  // namespace devodiz::pack_assets
