#pragma once

#include "framework/app.hpp"
#include "framework/invoke.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace devodiz::framework::plugins {

/// A required text argument of a plugin command; the error names the key and the command.
std::expected<std::string, std::string> text_arg(const nlohmann::json& args, std::string_view key,
                                                 std::string_view command);

/// An optional boolean inside `args[object_key]` (for `options.recursive`); false when absent.
bool option_flag(const nlohmann::json& args, std::string_view object_key, std::string_view key);

/// The path of `key`, checked against the call's scope: its canonical form, or the error
/// ("forbidden path: …", or the argument error).
std::expected<std::string, std::string> scoped_path(const AppHandle& app, const Invoke& invoke,
                                                    std::string_view key, std::string_view command);

/// The path of `key` for a command that acts on the entry itself (a link is the link, never its
/// target), checked against the call's scope both where it lies and where it leads.
std::expected<std::string, std::string> scoped_entry(const AppHandle& app, const Invoke& invoke,
                                                     std::string_view key,
                                                     std::string_view command);

/// Standard Base64 (with padding) of bytes, and back; decoding fails on any other character.
std::string base64_encode(std::string_view bytes);
std::optional<std::string> base64_decode(std::string_view text);
/// `before`, the Base64 of `bytes` and `after`, made in one piece.
std::string base64_between(std::string_view bytes, std::string_view before, std::string_view after);

/// Base64 written at the end of `out` as the bytes come in pieces (a file read step by step into
/// its JSON string), so the bytes are never held whole beside their text. `finish` writes the
/// last characters and the padding.
class Base64Appender {
  public:
    explicit Base64Appender(std::string& out) : out_(out) {}
    /// The most characters `bytes` bytes take, padding included.
    static std::size_t most_for(std::size_t bytes) { return (bytes / 3 + 1) * 4 + 4; }
    void add(std::string_view bytes);
    void finish();

  private:
    std::string& out_;
    int state_ = 0;
    int save_ = 0;
};

}  // namespace devodiz::framework::plugins
