#include "framework/permissions/canonical_path.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace devodiz::framework::permissions {
namespace {

std::vector<std::string> split(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            slash = path.size();
        }
        if (slash > start) {
            parts.emplace_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += '/';
        out += parts[i];
    }
    return out.empty() ? "/" : out;
}

std::optional<std::string> resolved(const std::string& path) {
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> real(::realpath(path.c_str(), nullptr));
    if (!real) {
        return std::nullopt;
    }
    return std::string(real.get());
}

std::expected<std::string, std::string> canonical_path_at(std::string_view path, int depth);

// A link whose target does not exist: the place it points to is what a write would create.
std::optional<std::expected<std::string, std::string>> dangling_link_target(const std::string& path,
                                                                            int depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return std::nullopt;
    }
    if (depth > 40) {
        return std::unexpected("too many levels of symbolic links");
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) {
        return std::unexpected("the link cannot be read");
    }
    target.resize(static_cast<std::size_t>(n));
    if (!target.starts_with("/")) {
        target = path.substr(0, path.rfind('/') + 1) + target;
    }
    return canonical_path_at(target, depth + 1);
}

std::expected<std::string, std::string> canonical_path_at(std::string_view path, int depth) {
    if (path.empty()) {
        return std::unexpected("empty path");
    }
    if (path.front() != '/') {
        return std::unexpected("not an absolute path");
    }
    if (path.find('\0') != std::string_view::npos) {
        return std::unexpected("the path holds a NUL character");
    }
    if (auto whole = resolved(std::string(path))) {
        return *whole;
    }
    // Not there (yet): resolve the longest existing parent, keep the rest as written.
    std::vector<std::string> parts;
    for (auto& part : split(path)) {
        if (part != ".") {
            parts.push_back(std::move(part));
        }
    }
    for (std::size_t keep = parts.size(); keep-- > 0;) {
        auto base = resolved(join(parts, keep));
        if (!base) {
            continue;
        }
        std::string out = *base == "/" ? "" : *base;
        for (std::size_t i = keep; i < parts.size(); ++i) {
            if (parts[i] == "..") {
                return std::unexpected("\"..\" after a component that does not exist");
            }
            out += '/';
            out += parts[i];
            if (auto link = dangling_link_target(out, depth)) {
                if (!*link || i + 1 == parts.size()) {
                    return *link;
                }
                // A dangling link with more below it: nothing below can exist either.
                return std::unexpected("a component is a dangling link");
            }
        }
        return out;
    }
    return std::unexpected("no part of the path exists");
}

}  // namespace

std::expected<std::string, std::string> canonical_path(std::string_view path) {
    return canonical_path_at(path, 0);
}

}  // namespace devodiz::framework::permissions
