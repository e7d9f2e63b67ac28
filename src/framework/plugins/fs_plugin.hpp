#pragma once

#include "framework/plugin.hpp"

namespace devodiz::framework::plugins {

/// The file-system plugin ("plugin:fs|…"): every path is checked against the call's scope
/// (canonical form, deny before allow, run-time admissions) before it is touched, and the work
/// runs on the blocking pool.
///
/// - read_dir {path} → [{name, isDirectory, isFile, isSymlink}]
/// - read_file {path} → the bytes as one Base64 text
/// - read_text_file {path} → the text (invalid UTF-8 replaced by U+FFFD)
/// - stat {path} → {isFile, isDirectory, isSymlink, size, mtime, atime, …} (times in ms)
/// - write_file / write {path, data: Base64 text | text: text, options: {append}} → null
/// - mkdir {path, options: {recursive}}, remove {path, options: {recursive}} → null
/// - rename {oldPath, newPath}, copy_file {fromPath, toPath} → null
class FsPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "fs"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
};

}  // namespace devodiz::framework::plugins
