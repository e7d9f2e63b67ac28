#include "voice/resource_dir.hpp"

#include <cstdlib>
#include <system_error>

namespace devodiz::voice {

std::expected<std::filesystem::path, std::string> resource_dir() {
    const std::string env_name(k_resource_dir_env);
    if (const char* value = std::getenv(env_name.c_str()); value && *value) {
        std::filesystem::path chosen(value);
        if (!chosen.is_absolute()) {
            return std::unexpected(env_name + " must be an absolute path, not " + chosen.string());
        }
        return chosen.lexically_normal();
    }
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::unexpected("cannot find the executable's directory: " + error.message());
    }
    return executable.parent_path();
}

std::expected<std::filesystem::path, std::string> resolve_resource(std::string_view relative) {
    const std::filesystem::path part{std::string(relative)};
    if (part.empty() || part.is_absolute()) {
        return std::unexpected("resource path must be relative: " + part.string());
    }
    for (const auto& piece : part.lexically_normal()) {
        if (piece == "..") {
            return std::unexpected("resource path leaves the resource directory: " + part.string());
        }
    }
    auto base = resource_dir();
    if (!base) {
        return std::unexpected(base.error());
    }
    return (*base / part).lexically_normal();
}

}  // namespace devodiz::voice
