#include "framework/mime_type.hpp"

#include "text/ascii_case.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace devodiz::framework {

namespace {

struct ExtensionType {
    std::string_view extension;  // lower case, without the dot
    std::string_view mime_type;
};

constexpr std::array k_extension_types{
    ExtensionType{"html", "text/html"},       ExtensionType{"htm", "text/html"},
    ExtensionType{"js", "text/javascript"},   ExtensionType{"mjs", "text/javascript"},
    ExtensionType{"css", "text/css"},         ExtensionType{"json", "application/json"},
    ExtensionType{"map", "application/json"}, ExtensionType{"wasm", "application/wasm"},
    ExtensionType{"svg", "image/svg+xml"},    ExtensionType{"png", "image/png"},
    ExtensionType{"jpg", "image/jpeg"},       ExtensionType{"jpeg", "image/jpeg"},
    ExtensionType{"gif", "image/gif"},        ExtensionType{"webp", "image/webp"},
    ExtensionType{"ico", "image/x-icon"},     ExtensionType{"woff", "font/woff"},
    ExtensionType{"woff2", "font/woff2"},     ExtensionType{"ttf", "font/ttf"},
    ExtensionType{"otf", "font/otf"},         ExtensionType{"txt", "text/plain"},
    ExtensionType{"xml", "application/xml"},  ExtensionType{"pdf", "application/pdf"},
    ExtensionType{"mp3", "audio/mpeg"},       ExtensionType{"wav", "audio/wav"},
    ExtensionType{"ogg", "audio/ogg"},        ExtensionType{"mp4", "video/mp4"},
    ExtensionType{"webm", "video/webm"},
};

struct MagicType {
    std::string_view magic;
    std::string_view mime_type;
};

constexpr std::array k_magic_types{
    MagicType{"\x89PNG\r\n\x1a\n", "image/png"},
    MagicType{"\xff\xd8\xff", "image/jpeg"},
    MagicType{"GIF87a", "image/gif"},
    MagicType{"GIF89a", "image/gif"},
    MagicType{"wOF2", "font/woff2"},
    MagicType{"wOFF", "font/woff"},
    MagicType{"%PDF-", "application/pdf"},
};

constexpr std::string_view k_unknown_type = "application/octet-stream";

std::string lower_extension_of(std::string_view key) {
    const std::string_view name = key.substr(key.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    return text::ascii_lower(name.substr(dot + 1));
}

bool starts_with_magic(std::span<const std::uint8_t> head, std::string_view magic) {
    return head.size() >= magic.size() &&
           std::ranges::equal(head.first(magic.size()), magic, {}, {},
                              [](char c) { return static_cast<std::uint8_t>(c); });
}

}  // namespace

std::string mime_type_for(std::string_view key, std::span<const std::uint8_t> head) {
    const std::string extension = lower_extension_of(key);
    if (!extension.empty()) {
        const auto known =
            std::ranges::find(k_extension_types, extension, &ExtensionType::extension);
        if (known != k_extension_types.end()) {
            return std::string{known->mime_type};
        }
    }
    const auto sniffed = std::ranges::find_if(
        k_magic_types, [&](const MagicType& type) { return starts_with_magic(head, type.magic); });
    return std::string{sniffed != k_magic_types.end() ? sniffed->mime_type : k_unknown_type};
}

}  // namespace devodiz::framework
