#include "framework/updater/minisign_verify.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace devodiz::framework::updater {
namespace {

constexpr std::size_t k_key_id_len = 8;

// Nothing for an empty line too: the decoder may not be handed an empty (null) buffer.
std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<unsigned char> out(text.size());
    std::size_t len = 0;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    out.resize(len);
    return out;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        out.push_back(line);
        if (nl == std::string_view::npos) {
            break;
        }
        text.remove_prefix(nl + 1);
    }
    return out;
}

}  // namespace

std::expected<std::string, std::string> decode_manifest_pubkey(std::string_view pubkey) {
    auto bytes = from_base64(pubkey);
    if (!bytes) {
        return std::unexpected("the update key is not Base64 text");
    }
    return std::string(bytes->begin(), bytes->end());
}

std::expected<std::string, std::string> verify_minisign(std::string_view public_key_file,
                                                        std::string_view signature_file,
                                                        std::string_view data) {
    if (sodium_init() < 0) {
        return std::unexpected("the signature library could not be started");
    }
    const auto key_lines = lines(public_key_file);
    if (key_lines.size() < 2 || !key_lines[0].starts_with("untrusted comment:")) {
        return std::unexpected("the update key is malformed");
    }
    auto key = from_base64(key_lines[1]);
    if (!key || key->size() != 2 + k_key_id_len + crypto_sign_PUBLICKEYBYTES || (*key)[0] != 'E' ||
        (*key)[1] != 'd') {
        return std::unexpected("the update key is malformed");
    }
    const auto sig_lines = lines(signature_file);
    constexpr std::string_view k_trusted = "trusted comment: ";
    if (sig_lines.size() < 4 || !sig_lines[0].starts_with("untrusted comment:") ||
        !sig_lines[2].starts_with(k_trusted)) {
        return std::unexpected("the signature is malformed");
    }
    auto sig = from_base64(sig_lines[1]);
    if (!sig || sig->size() != 2 + k_key_id_len + crypto_sign_BYTES) {
        return std::unexpected("the signature is malformed");
    }
    // Only the pre-hashed form: the legacy one signs the whole file directly, which the
    // current tool no longer makes by default and which must not be a way around the digest.
    if ((*sig)[0] == 'E' && (*sig)[1] == 'd') {
        return std::unexpected("the signature is in the legacy form, which is not accepted");
    }
    if ((*sig)[0] != 'E' || (*sig)[1] != 'D') {
        return std::unexpected("the signature uses an unknown algorithm");
    }
    if (!std::equal(sig->begin() + 2, sig->begin() + 2 + k_key_id_len, key->begin() + 2)) {
        return std::unexpected("the signature was made with another key");
    }
    const unsigned char* public_key = key->data() + 2 + k_key_id_len;
    const unsigned char* signature = sig->data() + 2 + k_key_id_len;

    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr,
                       0);
    if (crypto_sign_verify_detached(signature, digest.data(), digest.size(), public_key) != 0) {
        return std::unexpected("the signature does not match the download");
    }
    // The trusted comment is signed together with the signature, so it cannot be swapped.
    const std::string_view comment = sig_lines[2].substr(k_trusted.size());
    auto global = from_base64(sig_lines[3]);
    if (!global || global->size() != crypto_sign_BYTES) {
        return std::unexpected("the trusted comment's signature is malformed");
    }
    std::vector<unsigned char> signed_comment(signature, signature + crypto_sign_BYTES);
    signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(),
                                    public_key) != 0) {
        return std::unexpected("the trusted comment's signature does not match");
    }
    return std::string(comment);
}

}  // namespace devodiz::framework::updater
