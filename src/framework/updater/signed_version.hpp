#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework::updater {

/// The trusted comment that names a release: the product name, a space and its version
/// ("devodiz 0.1.11").
std::string release_comment(std::string_view version);

/// The endpoint's answer is not signed, only the artifact and the trusted comment are: the
/// offered version must be the one the signature names, or an old signed build could be
/// offered as a new one (a rollback). On a mismatch the reason; nothing may be installed.
std::expected<void, std::string> check_signed_version(std::string_view trusted_comment,
                                                      std::string_view offered_version);

}  // namespace devodiz::framework::updater
