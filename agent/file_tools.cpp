#include "file_tools.hpp"

#include "list_files.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace devodiz::agent {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Answers stay a size a page can draw, and a search of a big tree ends.
constexpr std::size_t k_max_items = 5000;
constexpr std::size_t k_max_matches = 200;
constexpr std::size_t k_max_visited = 50000;
// READ_FILE_CONTEXT reads at most this many lines, and bytes of them.
constexpr long k_max_lines = 200;
constexpr std::size_t k_max_context_bytes = 64 * 1024;

json failed(const std::string& error) {
    return {{"success", false}, {"error", error}};
}

json done(const std::string& message) {
    return {{"success", true}, {"message", message}};
}

std::string text_arg(const json& args, const char* key) {
    if (!args.is_object() || !args.contains(key) || !args[key].is_string()) {
        return {};
    }
    return args[key].get<std::string>();
}

/// A path as the tools see it: the segments below the root, "." and ".." resolved, ".."
/// stopping at the root. "~" at the start stands for the root as well.
std::vector<std::string> segments_of(std::string path) {
    if (path.starts_with('~')) {
        path.erase(0, 1);
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    return segments;
}

struct Place {
    fs::path real;
    std::string shown;  // the path as answered: "/" and the segments
};

Place place_of(const fs::path& root, const std::string& path) {
    Place place{root, ""};
    for (const std::string& segment : segments_of(path)) {
        place.real /= segment;
        place.shown += '/';
        place.shown += segment;
    }
    if (place.shown.empty()) {
        place.shown.push_back('/');
    }
    return place;
}

std::string child_shown(const std::string& folder, const std::string& name) {
    return (folder == "/" ? "" : folder) + "/" + name;
}

bool exists_here(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

json item_of(const fs::directory_entry& entry, const std::string& shown) {
    std::error_code error;
    const bool is_dir = entry.is_directory(error);
    const auto size = is_dir ? 0 : entry.file_size(error);
    std::int64_t modified = 0;
    if (const auto time = entry.last_write_time(error); !error) {
        const auto system = std::chrono::file_clock::to_sys(time);
        modified =
            std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
    }
    return {{"name", entry.path().filename().string()},
            {"path", shown},
            {"is_dir", is_dir},
            {"size", error ? 0 : size},
            {"modified", modified}};
}

json list_under(const fs::path& root, const json& args) {
    const Place folder = place_of(root, text_arg(args, "path"));
    const bool show_hidden = args.is_object() && args.value("show_hidden", false);
    std::error_code error;
    if (!fs::is_directory(folder.real, error)) {
        return failed(folder.shown + " is not a folder");
    }
    json items = json::array();
    fs::directory_iterator it(folder.real, error);
    for (; !error && it != fs::directory_iterator() && items.size() < k_max_items;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (show_hidden || !name.starts_with('.')) {
            items.push_back(item_of(*it, child_shown(folder.shown, name)));
        }
    }
    return {{"success", true}, {"path", folder.shown}, {"items", std::move(items)}};
}

std::string lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

json search_under(const fs::path& root, const json& args) {
    const std::string query = lower(text_arg(args, "query"));
    const Place folder = place_of(root, text_arg(args, "path"));
    std::error_code error;
    if (query.empty() || !fs::is_directory(folder.real, error)) {
        return failed("Nothing to search for in " + folder.shown);
    }
    json items = json::array();
    std::size_t visited = 0;
    fs::recursive_directory_iterator it(folder.real, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator() && items.size() < k_max_matches &&
           visited < k_max_visited;
         it.increment(error), ++visited) {
        const std::string name = it->path().filename().string();
        if (lower(name).find(query) != std::string::npos) {
            const std::string relative = fs::relative(it->path(), folder.real, error).string();
            items.push_back(item_of(*it, child_shown(folder.shown, relative)));
        }
    }
    return {{"success", true}, {"items", std::move(items)}};
}

json read_context(const fs::path& root, const json& args) {
    const Place file = place_of(root, text_arg(args, "path"));
    const long lines =
        std::clamp<long>(args.is_object() && args.contains("lines") && args["lines"].is_number()
                             ? args["lines"].get<long>()
                             : 10,
                         1, k_max_lines);
    std::ifstream in(file.real);
    std::error_code error;
    if (!in || fs::is_directory(file.real, error)) {
        return failed("Cannot read " + file.shown);
    }
    std::string content;
    std::string line;
    for (long n = 0; n < lines && std::getline(in, line); ++n) {
        if (n > 0) {
            content += '\n';
        }
        content += line;
        if (content.size() > k_max_context_bytes) {
            content.resize(k_max_context_bytes);
            break;
        }
    }
    return {{"success", true}, {"content", content}};
}

json create_folder(const fs::path& root, const json& args) {
    const Place folder = place_of(root, text_arg(args, "path"));
    if (exists_here(folder.real)) {
        return failed(folder.shown + " already exists");
    }
    std::error_code error;
    fs::create_directories(folder.real, error);
    return error ? failed(error.message()) : done("Created " + folder.shown);
}

json delete_path(const fs::path& root, const json& args) {
    const Place target = place_of(root, text_arg(args, "path"));
    if (target.shown == "/") {
        return failed("The root folder is not deleted");
    }
    if (!exists_here(target.real)) {
        return failed(target.shown + " does not exist");
    }
    // remove_all removes a link itself and never descends through one.
    std::error_code error;
    fs::remove_all(target.real, error);
    return error ? failed(error.message()) : done("Deleted " + target.shown);
}

json move_or_copy(const fs::path& root, const json& args, bool copy) {
    const Place source = place_of(root, text_arg(args, "source"));
    const Place destination = place_of(root, text_arg(args, "destination"));
    if (source.shown == "/" || !exists_here(source.real)) {
        return failed(source.shown + " cannot be " + (copy ? "copied" : "moved"));
    }
    if (exists_here(destination.real)) {
        return failed(destination.shown + " already exists");
    }
    std::error_code error;
    if (copy) {
        fs::copy(source.real, destination.real,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    } else {
        fs::rename(source.real, destination.real, error);
    }
    if (error) {
        return failed(error.message());
    }
    return done((copy ? "Copied " : "Moved ") + source.shown + " to " + destination.shown);
}

json refused_without_root(std::string_view name) {
    return failed(std::string(name) + " needs a file root: POST /_test/files/root");
}

}  // namespace

json list_files_tool(const json& args, const FileRoot& root) {
    return root ? list_under(*root, args) : list_files(args);
}

json search_files_tool(const json& args, const FileRoot& root) {
    return root ? search_under(*root, args) : refused_without_root("SEARCH_FILES");
}

json read_file_context_tool(const json& args, const FileRoot& root) {
    return root ? read_context(*root, args) : refused_without_root("READ_FILE_CONTEXT");
}

json create_folder_tool(const json& args, const FileRoot& root) {
    return root ? create_folder(*root, args) : refused_without_root("CREATE_FOLDER");
}

json delete_file_tool(const json& args, const FileRoot& root) {
    return root ? delete_path(*root, args) : refused_without_root("DELETE_FILE");
}

json move_file_tool(const json& args, const FileRoot& root) {
    return root ? move_or_copy(*root, args, false) : refused_without_root("MOVE_FILE");
}

json copy_file_tool(const json& args, const FileRoot& root) {
    return root ? move_or_copy(*root, args, true) : refused_without_root("COPY_FILE");
}

}  // namespace devodiz::agent
