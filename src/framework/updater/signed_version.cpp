#include "framework/updater/signed_version.hpp"

namespace devodiz::framework::updater {

std::string release_comment(std::string_view version, std::string_view platform) {
    return "devodiz " + std::string(version) + " " + std::string(platform);
}

std::expected<void, std::string> check_signed_version(std::string_view trusted_comment,
                                                      std::string_view offered_version,
                                                      std::string_view platform) {
    if (trusted_comment == release_comment(offered_version, platform)) {
        return {};
    }
    return std::unexpected("the update is offered as version " + std::string(offered_version) +
                           " for " + std::string(platform) + " but its signature is for \"" +
                           std::string(trusted_comment) + "\"; nothing was installed");
}

}  // namespace devodiz::framework::updater
