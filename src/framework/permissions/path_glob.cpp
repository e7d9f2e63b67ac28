#include "framework/permissions/path_glob.hpp"

#include <vector>

namespace devodiz::framework::permissions {
namespace {

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

bool is_dot_component(std::string_view part) {
    return !part.empty() && part.front() == '.';
}

bool component_matches(std::string_view pattern, std::string_view part) {
    // A hidden component is reached only by a pattern component that spells out its dot.
    if (is_dot_component(part) && (pattern.empty() || pattern.front() != '.')) {
        return false;
    }
    return plain_glob_matches(pattern, part);
}

bool match_from(const std::vector<std::string_view>& pattern, std::size_t pi,
                const std::vector<std::string_view>& path, std::size_t si) {
    while (pi < pattern.size()) {
        if (pattern[pi] == "**") {
            // Try every run length; the run may not cross a hidden component.
            for (std::size_t k = si;; ++k) {
                if (match_from(pattern, pi + 1, path, k)) {
                    return true;
                }
                if (k == path.size() || is_dot_component(path[k])) {
                    return false;
                }
            }
        }
        if (si == path.size() || !component_matches(pattern[pi], path[si])) {
            return false;
        }
        ++pi;
        ++si;
    }
    return si == path.size();
}

}  // namespace

bool plain_glob_matches(std::string_view pattern, std::string_view text) {
    // Iterative matcher with one back-tracking point for the last `*`.
    std::size_t p = 0, t = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool path_glob_matches(std::string_view pattern, std::string_view path) {
    if (pattern.empty() || pattern.front() != '/' || path.empty() || path.front() != '/') {
        return false;
    }
    return match_from(components(pattern), 0, components(path), 0);
}

}  // namespace devodiz::framework::permissions
