#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework::updater {

/// The trusted comment that names a release build: the product name, its version and the
/// platform it was built for, each after one space ("devodiz 0.1.11 linux-x86_64").
std::string release_comment(std::string_view version, std::string_view platform);

/// The endpoint's answer is not signed, only the artifact and the trusted comment are: the
/// offered version and this machine's platform must be the ones the signature names, or an old
/// signed build could be offered as a new one (a rollback), or another architecture's genuine
/// build installed where it cannot run. On a mismatch the reason; nothing may be installed.
std::expected<void, std::string> check_signed_version(std::string_view trusted_comment,
                                                      std::string_view offered_version,
                                                      std::string_view platform);

}  // namespace devodiz::framework::updater
