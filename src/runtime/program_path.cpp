#include "runtime/program_path.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace devodiz::runtime {

std::expected<std::string, int> resolve_program(const std::string& program,
                                                std::string_view search_path) {
    if (program.empty()) {
        return std::unexpected(ENOENT);
    }
    if (program.find('/') != std::string::npos) {
        return program;
    }
    int failure = ENOENT;
    // One turn per entry of the search path; the last entry (no colon after it) ends it.
    while (true) {
        const auto colon = search_path.find(':');
        std::string dir(search_path.substr(0, colon));
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (errno == EACCES) {
            failure = EACCES;
        }
        if (colon == std::string_view::npos) {
            break;
        }
        search_path.remove_prefix(colon + 1);
    }
    return std::unexpected(failure);
}

std::string current_search_path() {
    const char* path = std::getenv("PATH");
    return path ? std::string(path) : std::string("/usr/local/bin:/usr/bin:/bin");
}

}  // namespace devodiz::runtime
