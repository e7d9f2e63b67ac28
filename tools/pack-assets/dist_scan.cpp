#include "dist_scan.hpp"

#include <algorithm>
#include <system_error>

namespace devodiz::pack_assets {

namespace fs = std::filesystem;

std::expected<DistListing, std::string> scan_dist(const fs::path& root) {
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        return std::unexpected("cannot read the build output directory \"" + root.string() +
                               "\": " + (error ? error.message() : "not a directory"));
    }
    DistListing listing;
    listing.directories.push_back(root);
    fs::recursive_directory_iterator walker{root, error};
    const fs::recursive_directory_iterator end;
    fs::path last = root;  // where a failed step of the walk most likely stopped
    for (; !error && walker != end; walker.increment(error)) {
        const fs::directory_entry& entry = *walker;
        last = entry.path();
        const fs::path relative = entry.path().lexically_relative(root);
        // Follows links to files; links to directories are not walked into, so a loop cannot
        // make the walk endless.
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            listing.directories.push_back(entry.path());
        } else if (entry.is_regular_file(error)) {
            listing.files.push_back(DistFile{"/" + relative.generic_string(), entry.path()});
        } else if (!error) {
            return std::unexpected("\"" + entry.path().string() +
                                   "\" in the build output directory is neither a regular file "
                                   "nor a directory (links to directories are not followed)");
        }
        if (error) {
            return std::unexpected("cannot read \"" + entry.path().string() +
                                   "\": " + error.message());
        }
    }
    if (error) {
        return std::unexpected("cannot read \"" + last.string() +
                               "\" in the build output directory: " + error.message());
    }
    if (listing.files.empty()) {
        return std::unexpected("the build output directory \"" + root.string() +
                               "\" holds no files; build the front end first");
    }
    std::ranges::sort(listing.files, {}, &DistFile::key);
    std::ranges::sort(listing.directories);
    return listing;
}

}  // namespace devodiz::pack_assets
