#include "list_files.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace devodiz::agent {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A folder with more entries is listed up to here: the answer stays a size a page can draw.
constexpr std::size_t k_max_items = 5000;

json failed(const std::string& error) {
    return {{"success", false}, {"error", error}};
}

fs::path home_directory() {
    const char* home = std::getenv("HOME");
    return (home && *home) ? fs::path(home) : fs::path("/");
}

}  // namespace

json list_files(const json& args) {
    const std::string asked = args.is_object() && args.contains("path") && args["path"].is_string()
                                  ? args["path"].get<std::string>()
                                  : std::string();
    const bool show_hidden = args.is_object() && args.value("show_hidden", false);
    std::error_code error;
    const fs::path folder =
        fs::canonical(asked.empty() ? home_directory() : fs::path(asked), error);
    if (error) {
        return failed("Cannot open " + asked + ": " + error.message());
    }
    if (!fs::is_directory(folder, error)) {
        return failed(folder.string() + " is not a folder");
    }
    json items = json::array();
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
        return failed("Cannot list " + folder.string() + ": " + error.message());
    }
    for (; it != fs::directory_iterator() && items.size() < k_max_items; it.increment(error)) {
        if (error) {
            break;
        }
        const std::string name = it->path().filename().string();
        if (!show_hidden && name.starts_with('.')) {
            continue;
        }
        std::error_code entry_error;
        const bool is_dir = it->is_directory(entry_error);
        const auto size = is_dir ? 0 : it->file_size(entry_error);
        items.push_back({{"name", name},
                         {"path", it->path().string()},
                         {"is_dir", is_dir},
                         {"size", entry_error ? 0 : size}});
    }
    return {{"success", true}, {"path", folder.string()}, {"items", std::move(items)}};
}

}  // namespace devodiz::agent
