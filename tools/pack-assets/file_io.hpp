// Whole-file reads and writes that leave an unchanged output untouched.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace devodiz::pack_assets {

std::expected<std::vector<std::uint8_t>, std::string> read_file(const std::filesystem::path& path);

// Writes `content` to `path` unless the file already holds exactly that, so that a re-run with the
// same input keeps the file's time and nothing downstream is rebuilt. The new content replaces the
// old one atomically (temporary file, then rename). Returns whether the file was written; on
// failure the old file is left as it was.
std::expected<bool, std::string> write_if_changed(const std::filesystem::path& path,
                                                  std::span<const std::uint8_t> content);
std::expected<bool, std::string> write_if_changed(const std::filesystem::path& path,
                                                  std::string_view content);

}  // namespace devodiz::pack_assets
