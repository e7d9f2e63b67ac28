#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework::updater {

/// The file the running program was started from. After an earlier replacement the kernel
/// reports the old file as "… (deleted)"; the path itself then holds the newer program.
std::expected<std::string, std::string> running_executable_path();

/// Replaces the file at `target` with `bytes` so that the path shows either the old or the
/// new program, never a part of one: the bytes are written to a new file beside it, flushed to
/// disk with the old file's permission bits, then renamed over it and the directory flushed.
/// On failure the old file is untouched and no stray file is left.
std::expected<void, std::string> replace_executable(const std::string& target,
                                                    std::string_view bytes);

}  // namespace devodiz::framework::updater
