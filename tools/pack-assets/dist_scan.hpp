// Lists a build output directory: every file with its key, in a fixed order.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace devodiz::pack_assets {

struct DistFile {
    std::string key;  // "/" + path relative to the directory, "/" as separator
    std::filesystem::path path;
};

struct DistListing {
    std::vector<DistFile> files;                     // sorted by key, byte order
    std::vector<std::filesystem::path> directories;  // the root and every directory below it
};

// Fails, naming the path, when the directory cannot be read, holds something that is neither a
// regular file nor a directory, or holds no file at all.
std::expected<DistListing, std::string> scan_dist(const std::filesystem::path& root);

}  // namespace devodiz::pack_assets
