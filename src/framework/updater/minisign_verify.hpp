#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework::updater {

/// Checks `data` against a signature file of the minisign format with a public key file of
/// that format (each: an untrusted comment line, then the Base64 line; the signature file adds
/// the trusted comment line and its Base64 global signature). Only the pre-hashed form "ED"
/// (Ed25519 over the BLAKE2b-512 digest) is accepted, the legacy form "Ed" is refused; the key
/// ids must be equal and the trusted comment must carry a valid global signature. On success the
/// answer is the trusted comment; on failure the reason, and nothing may be installed.
std::expected<std::string, std::string> verify_minisign(std::string_view public_key_file,
                                                        std::string_view signature_file,
                                                        std::string_view data);

/// The public key file from the manifest's `pubkey` (the whole key file as Base64 text).
std::expected<std::string, std::string> decode_manifest_pubkey(std::string_view pubkey);

}  // namespace devodiz::framework::updater
