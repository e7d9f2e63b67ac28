#pragma once

#include "framework/app.hpp"
#include "framework/invoke.hpp"

#include <nlohmann/json.hpp>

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

}  // namespace devodiz::framework::plugins
