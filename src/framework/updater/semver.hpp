#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::framework::updater {

/// A semantic version "MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD]". Build metadata is kept for
/// display only and never takes part in the order.
struct SemVer {
    unsigned long long major = 0;
    unsigned long long minor = 0;
    unsigned long long patch = 0;
    std::vector<std::string> prerelease;  // dot-separated identifiers; empty for a release
};

/// Parses `text`; the error says what is wrong with it.
std::expected<SemVer, std::string> parse_semver(std::string_view text);

/// Precedence order: negative when `a` comes before `b`, 0 when equal, positive after. A
/// pre-release comes before its release; numeric identifiers compare as numbers and before
/// alphanumeric ones.
int compare_semver(const SemVer& a, const SemVer& b);

}  // namespace devodiz::framework::updater
