#include "framework/updater/semver.hpp"

#include <algorithm>
#include <charconv>

namespace devodiz::framework::updater {
namespace {

bool is_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_identifier(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-';
    });
}

std::vector<std::string_view> split_dots(std::string_view s) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto dot = s.find('.');
        parts.push_back(s.substr(0, dot));
        if (dot == std::string_view::npos) {
            return parts;
        }
        s.remove_prefix(dot + 1);
    }
}

// A numeric field without leading zeros ("0" itself is fine).
std::expected<unsigned long long, std::string> number(std::string_view s, std::string_view what) {
    if (!is_digits(s) || (s.size() > 1 && s.front() == '0')) {
        return std::unexpected("the " + std::string(what) + " part \"" + std::string(s) +
                               "\" is not a number without leading zeros");
    }
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::unexpected("the " + std::string(what) + " part \"" + std::string(s) +
                               "\" is too large");
    }
    return value;
}

int compare_identifier(const std::string& a, const std::string& b) {
    const bool an = is_digits(a);
    const bool bn = is_digits(b);
    if (an && bn) {
        if (a.size() != b.size()) {
            return a.size() < b.size() ? -1 : 1;  // no leading zeros: longer is larger
        }
        return a.compare(b);
    }
    if (an != bn) {
        return an ? -1 : 1;
    }
    return a.compare(b);
}

}  // namespace

std::expected<SemVer, std::string> parse_semver(std::string_view text) {
    const auto bad = [&](const std::string& why) {
        return std::unexpected("\"" + std::string(text) + "\" is not a semantic version: " + why);
    };
    std::string_view rest = text;
    if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
        for (auto id : split_dots(rest.substr(plus + 1))) {
            if (!is_identifier(id)) {
                return bad("the build metadata is malformed");
            }
        }
        rest = rest.substr(0, plus);
    }
    SemVer v;
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        for (auto id : split_dots(rest.substr(dash + 1))) {
            if (!is_identifier(id) || (is_digits(id) && id.size() > 1 && id.front() == '0')) {
                return bad("the pre-release part is malformed");
            }
            v.prerelease.emplace_back(id);
        }
        rest = rest.substr(0, dash);
    }
    const auto core = split_dots(rest);
    if (core.size() != 3) {
        return bad("expected MAJOR.MINOR.PATCH");
    }
    auto major = number(core[0], "major");
    auto minor = number(core[1], "minor");
    auto patch = number(core[2], "patch");
    for (const auto* n : {&major, &minor, &patch}) {
        if (!*n) {
            return bad(n->error());
        }
    }
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

int compare_semver(const SemVer& a, const SemVer& b) {
    for (const auto& [x, y] :
         {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.prerelease.empty() || b.prerelease.empty()) {
        // A release comes after any of its pre-releases.
        return a.prerelease.empty() == b.prerelease.empty() ? 0 : (a.prerelease.empty() ? 1 : -1);
    }
    const std::size_t n = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (int c = compare_identifier(a.prerelease[i], b.prerelease[i]); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    if (a.prerelease.size() == b.prerelease.size()) {
        return 0;
    }
    return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

}  // namespace devodiz::framework::updater
