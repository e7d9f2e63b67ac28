#include "code_routes.hpp"

#include "code_projects.hpp"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace devodiz::agent {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file the editor opens or saves in one piece; larger ones are refused, not cut.
constexpr std::uintmax_t k_max_file_bytes = 8 * 1024 * 1024;
// A project name is one folder name a person types.
constexpr std::size_t k_max_name_length = 128;
// What a project row carries of its last message.
constexpr std::size_t k_max_snippet = 160;

Response answer(const json& body) {
    return json_response(200, body);
}

Response refused(const std::string& error) {
    return answer({{"ok", false}, {"error", error}});
}

std::string text_field(const json& body, const char* key) {
    if (!body.contains(key) || !body[key].is_string()) {
        return {};
    }
    return body[key].get<std::string>();
}

std::int64_t unix_seconds(fs::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

std::string cut(const std::string& text, std::size_t max) {
    if (text.size() <= max) {
        return text;
    }
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;  // never half a character
    }
    return text.substr(0, end);
}

json project_row(const fs::path& root, const CodeProject* project) {
    std::error_code error;
    const auto mtime = fs::last_write_time(root, error);
    json row = {{"path", root.string()},
                {"name", root.filename().string()},
                {"mtime", error ? 0 : unix_seconds(mtime)}};
    if (project == nullptr) {
        return row;
    }
    const json* first_user = nullptr;
    const json* last_text = nullptr;
    for (const json& entry : project->transcript) {
        if (!entry.contains("text") || !entry["text"].is_string()) {
            continue;
        }
        if (first_user == nullptr && entry.value("kind", "") == "user") {
            first_user = &entry;
        }
        last_text = &entry;
    }
    if (first_user != nullptr) {
        row["title"] = cut((*first_user)["text"].get<std::string>(), k_max_snippet);
    }
    if (last_text != nullptr) {
        row["last_text"] = cut((*last_text)["text"].get<std::string>(), k_max_snippet);
    }
    if (project->last_ts > 0) {
        row["last_ts"] = project->last_ts;
    }
    return row;
}

Response list_projects(RouteCall& call) {
    CodeSessions& code = call.context.code;
    std::map<fs::path, const CodeProject*> rows;
    std::error_code error;
    const fs::path named = code.named_projects_dir();
    for (fs::directory_iterator it(named, error), end;
         !error && it != end && rows.size() < CodeSessions::k_max_projects; it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->path().filename().string().starts_with('.')) {
            rows.emplace(it->path(), nullptr);
        }
    }
    for (const auto& [root, project] : code.projects) {
        rows[root] = &project;
    }
    json projects = json::array();
    for (const auto& [root, project] : rows) {
        projects.push_back(project_row(root, project));
    }
    return answer({{"ok", true}, {"projects", std::move(projects)}});
}

std::expected<fs::path, std::string> named_project(CodeSessions& code, const std::string& typed) {
    std::string name = typed;
    name.erase(0, name.find_first_not_of(" \t\n"));
    name.erase(name.find_last_not_of(" \t\n") + 1);
    if (name.empty() || name.size() > k_max_name_length || name.find('/') != std::string::npos ||
        name.starts_with('.')) {
        return std::unexpected("\"" + typed + "\" cannot be a project name");
    }
    const fs::path root = code.named_projects_dir() / name;
    std::error_code error;
    fs::create_directories(root, error);
    if (error) {
        return std::unexpected("could not make " + root.string() + ": " + error.message());
    }
    return fs::canonical(root, error);
}

std::expected<fs::path, std::string> folder_project(const std::string& path) {
    if (path.empty() || !fs::path(path).is_absolute()) {
        return std::unexpected("\"" + path + "\" is not an absolute folder path");
    }
    std::error_code error;
    const fs::path root = fs::canonical(path, error);
    if (error || !fs::is_directory(root, error)) {
        return std::unexpected(path + " is not a folder");
    }
    return root;
}

Response open_session(RouteCall& call) {
    CodeSessions& code = call.context.code;
    const json& body = call.body;
    std::expected<fs::path, std::string> root =
        std::unexpected(std::string("the body needs \"path\" or \"name\""));
    if (body.contains("path")) {
        root = folder_project(text_field(body, "path"));
    } else if (body.contains("name")) {
        root = named_project(code, text_field(body, "name"));
    }
    if (!root) {
        return refused(root.error());
    }
    const std::string id = code.open(*root);
    const auto project = code.projects.find(*root);
    const bool known = project != code.projects.end();
    if (known) {
        settle_run(project->second);
    }
    return answer({{"ok", true},
                   {"session_id", id},
                   {"root", root->string()},
                   {"name", root->filename().string()},
                   {"running", known && project->second.running},
                   {"transcript", known ? project->second.transcript : json::array()}});
}

/// The folder of the call's `session_id`, or the refusal to answer with.
std::expected<fs::path, Response> session_root(RouteCall& call) {
    const auto root = call.context.code.root_of(text_field(call.body, "session_id"));
    if (!root) {
        return std::unexpected(refused("unknown session"));
    }
    return *root;
}

/// The project file named by the call's `path`, or the refusal to answer with.
std::expected<fs::path, Response> session_file(RouteCall& call) {
    auto root = session_root(call);
    if (!root) {
        return std::unexpected(root.error());
    }
    auto file = inside_project(*root, text_field(call.body, "path"));
    if (!file) {
        return std::unexpected(refused(file.error()));
    }
    return *file;
}

Response tree(RouteCall& call) {
    auto root = session_root(call);
    if (!root) {
        return root.error();
    }
    return answer({{"ok", true}, {"tree", project_tree(*root)}});
}

Response read_file(RouteCall& call) {
    auto file = session_file(call);
    if (!file) {
        return file.error();
    }
    std::error_code error;
    if (!fs::is_regular_file(*file, error)) {
        return refused(text_field(call.body, "path") + " is not a file");
    }
    if (fs::file_size(*file, error) > k_max_file_bytes) {
        return refused(text_field(call.body, "path") + " is too large to edit");
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    if (!in && !in.eof()) {
        return refused("could not read " + text_field(call.body, "path"));
    }
    return answer({{"ok", true}, {"content", content.str()}});
}

Response write_file(RouteCall& call) {
    auto file = session_file(call);
    if (!file) {
        return file.error();
    }
    if (!call.body.contains("content") || !call.body["content"].is_string()) {
        return refused("the body needs \"content\" (text)");
    }
    const std::string& content = call.body["content"].get_ref<const std::string&>();
    if (content.size() > k_max_file_bytes) {
        return refused("the content is too large");
    }
    std::error_code error;
    fs::create_directories(file->parent_path(), error);
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (error || !out) {
        return refused("could not write " + text_field(call.body, "path"));
    }
    return answer({{"ok", true}});
}

Response delete_file(RouteCall& call) {
    auto file = session_file(call);
    if (!file) {
        return file.error();
    }
    std::error_code error;
    fs::remove_all(*file, error);
    if (error) {
        return refused("could not delete " + text_field(call.body, "path") + ": " +
                       error.message());
    }
    return answer({{"ok", true}});
}

Response set_projects_dir(RouteCall& call) {
    const std::string path = text_field(call.body, "path");
    std::error_code error;
    const fs::path dir = fs::canonical(path, error);
    if (path.empty() || error || !fs::is_directory(dir, error)) {
        return failure(400, "\"path\" must name a folder");
    }
    call.context.code.projects_dir = dir;
    return ok();
}

constexpr Route k_code_routes[] = {
    {"GET", "/api/code/projects", list_projects, false},
    {"POST", "/api/code/session", open_session},
    {"POST", "/api/code/fs/tree", tree},
    {"POST", "/api/code/fs/read", read_file},
    {"POST", "/api/code/fs/write", write_file},
    {"POST", "/api/code/fs/delete", delete_file},
};

constexpr Route k_code_controls[] = {
    {"POST", "/_test/code/projects", set_projects_dir},
};

}  // namespace

std::span<const Route> code_routes() {
    return k_code_routes;
}

std::span<const Route> code_controls() {
    return k_code_controls;
}

}  // namespace devodiz::agent
