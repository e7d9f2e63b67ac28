#include "commands/app_data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace devodiz::commands {
namespace {

std::optional<std::string> home_dir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir != '\0') {
        return std::string(result->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::expected<std::string, std::string> app_data_dir(std::string_view identifier) {
    std::string data_home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        data_home = xdg;
    } else if (auto home = home_dir()) {
        data_home = *home + "/.local/share";
    } else {
        return std::unexpected(std::string("unknown path"));
    }
    return data_home + "/" + std::string(identifier);
}

}  // namespace devodiz::commands
