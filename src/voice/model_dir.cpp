#include "voice/model_dir.hpp"

#include "voice/resource_dir.hpp"

#include <system_error>

namespace devodiz::voice {

std::expected<std::filesystem::path, std::string> model_dir(const framework::AppHandle&,
                                                            std::string_view relative) {
    auto resolved = resolve_resource(relative);
    if (!resolved) {
        return std::unexpected(resolved.error());
    }
    std::error_code error;
    const auto status = std::filesystem::status(*resolved, error);
    if (error || !std::filesystem::exists(status)) {
        return std::unexpected("voice models not installed at " + resolved->string() +
                               " — run shell/download_voice_models");
    }
    return *resolved;
}

}  // namespace devodiz::voice
