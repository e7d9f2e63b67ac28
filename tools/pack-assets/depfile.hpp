// A Make-style dependency file, so the build re-runs the packer when the build output changes.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace devodiz::pack_assets {

// "<target>: <input> <input> ...\n". Listing the directories as well as the files catches a file
// added or removed, since that changes its directory's time.
std::string render_depfile(const std::filesystem::path& target,
                           std::span<const std::filesystem::path> inputs);

}  // namespace devodiz::pack_assets
