#pragma once

// The file operations of the file-system plugin on already checked paths. Those that act on an
// entry (stat, remove, rename) take the path as the user gave it, so a symbolic link is the link:
// removing or renaming it never touches its target, and a recursive removal never follows a
// link inside the tree. Each answers the command's JSON or the error text; on failure nothing
// has been changed, except that a recursive removal or copy may stop part way.

#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace devodiz::framework::plugins::fs {

using Result = std::expected<nlohmann::json, std::string>;

/// Entries of a directory in the order the system lists them: `name`, `isDirectory`, `isFile`,
/// `isSymlink` (a link to a directory counts as a directory).
Result read_dir(const std::string& path);
/// The whole file as raw bytes in a string.
std::expected<std::string, std::string> read_bytes(const std::string& path);
/// The whole file step by step, for a caller that turns its bytes into something else and so
/// never needs them whole: `sized` first gets the size the file has now, then `piece` its bytes
/// in order. Fails as read_bytes does (not a regular file, over the limit even as it grows),
/// possibly after some pieces.
std::expected<void, std::string> read_in_steps(const std::string& path,
                                               const std::function<void(std::size_t)>& sized,
                                               const std::function<void(std::string_view)>& piece);
/// `isFile`, `isDirectory`, `isSymlink`, `size` (bytes), `mtime`, `atime`, `birthtime`
/// (ms since 1970, null when unknown), `readonly`, `mode`, `uid`, `gid`, `nlink`, `ino`, `dev`.
/// Links are followed for everything but `isSymlink`, which tells whether the path itself is a
/// link; a dangling link fails.
Result stat(const std::string& path);
Result write_bytes(const std::string& path, const std::string& bytes, bool append);
Result mkdir(const std::string& path, bool recursive);
Result remove(const std::string& path, bool recursive);
Result rename(const std::string& from, const std::string& to);
Result copy_file(const std::string& from, const std::string& to);

}  // namespace devodiz::framework::plugins::fs
