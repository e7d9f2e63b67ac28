// Content-security-policy source hashes of scripts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace devodiz::pack_assets {

// Whether a key names a JavaScript file (".js" or ".mjs").
bool is_script_key(std::string_view key);

// "'sha256-<standard Base64 of the SHA-256 digest of bytes>'". Needs sodium_init() first.
std::string script_source_hash(std::span<const std::uint8_t> bytes);

}  // namespace devodiz::pack_assets
