#pragma once

#include "framework/plugin.hpp"

#include <optional>
#include <string>

namespace devodiz::framework::plugins {

/// Path utilities ("plugin:path|…"), pure text work except `resolve_directory`:
/// - resolve_directory {directory: number, path?: text} → the directory (joined with `path`);
///   21 is the home directory, 12 the temporary one, 14 the application data directory
///   (see `base_directory`)
/// - basename {path, ext?}, dirname {path}, extname {path}, is_absolute {path},
///   normalize {path}, join {paths: [text]}, resolve {paths: [text]} → text (bool for
///   is_absolute)
class PathPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "path"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
};

/// The directory a base-directory number stands for, or nothing for an unknown number.
std::optional<std::string> base_directory(int number, const std::string& identifier);

/// "/a/./b/../c//" → "/a/c"; relative paths stay relative; "" → ".".
std::string normalize_path(std::string_view path);

}  // namespace devodiz::framework::plugins
