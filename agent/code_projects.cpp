#include "code_projects.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace devodiz::agent {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A tree answer stays a size the page draws at once; deeper or larger trees are cut.
constexpr std::size_t k_max_tree_entries = 5000;
constexpr int k_max_tree_depth = 24;

bool is_within(const fs::path& inner, const fs::path& outer) {
    auto at = inner.begin();
    for (const fs::path& part : outer) {
        if (at == inner.end() || *at != part) {
            return false;
        }
        ++at;
    }
    return true;
}

json tree_of(const fs::path& folder, const std::string& shown, int depth, std::size_t& budget) {
    json children = json::array();
    if (depth >= k_max_tree_depth) {
        return children;
    }
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.') || name == "node_modules") {
            continue;
        }
        entries.push_back(*it);
    }
    std::ranges::sort(entries, [](const fs::directory_entry& a, const fs::directory_entry& b) {
        std::error_code ignored;
        const bool a_dir = a.is_directory(ignored);
        const bool b_dir = b.is_directory(ignored);
        if (a_dir != b_dir) {
            return a_dir;
        }
        return a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& entry : entries) {
        if (budget == 0) {
            break;
        }
        --budget;
        const std::string name = entry.path().filename().string();
        const std::string path = shown.empty() ? name : shown + "/" + name;
        std::error_code ignored;
        // A link to a folder is shown as a file: the tree never follows it out of the project.
        const bool dir = entry.is_directory(ignored) && !entry.is_symlink(ignored);
        json node = {{"name", name}, {"path", path}, {"dir", dir}};
        if (dir) {
            node["children"] = tree_of(entry.path(), path, depth + 1, budget);
        }
        children.push_back(std::move(node));
    }
    return children;
}

}  // namespace

void settle_run(CodeProject& project) {
    if (!project.running || std::chrono::steady_clock::now() < project.run_ends) {
        return;
    }
    project.running = false;
    for (nlohmann::json& entry : project.run_entries) {
        project.transcript.push_back(std::move(entry));
    }
    project.run_entries = nlohmann::json::array();
}

std::string CodeSessions::open(const fs::path& root) {
    if (session_order.size() >= k_max_sessions) {
        session_roots.erase(session_order.front());
        session_order.pop_front();
    }
    const std::string id = "code-" + std::to_string(next_session++);
    session_roots[id] = root;
    session_order.push_back(id);
    if (!projects.contains(root) && projects.size() < k_max_projects) {
        projects.emplace(root, CodeProject{});
    }
    return id;
}

std::optional<fs::path> CodeSessions::root_of(const std::string& id) const {
    if (auto it = session_roots.find(id); it != session_roots.end()) {
        return it->second;
    }
    return std::nullopt;
}

fs::path CodeSessions::named_projects_dir() const {
    if (projects_dir) {
        return *projects_dir;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr && *home != '\0' ? home : "/tmp") / "TarniProjects";
}

std::expected<fs::path, std::string> inside_project(const fs::path& root, const std::string& path) {
    if (path.empty()) {
        return std::unexpected("a path is needed");
    }
    const fs::path given(path);
    for (const fs::path& part : given) {
        if (part == "..") {
            return std::unexpected(path + " leads out of the project");
        }
    }
    const fs::path joined = (given.is_absolute() ? given : root / given).lexically_normal();
    if (!is_within(joined, root) || joined == root) {
        return std::unexpected(path + " is not a file of the project");
    }
    // The deepest existing ancestor decides where a link really leads.
    std::error_code error;
    const fs::path real = fs::weakly_canonical(joined, error);
    if (error || !is_within(real, fs::weakly_canonical(root, error))) {
        return std::unexpected(path + " leads out of the project");
    }
    return joined;
}

json project_tree(const fs::path& root) {
    std::size_t budget = k_max_tree_entries;
    return {{"name", root.filename().string()},
            {"path", ""},
            {"dir", true},
            {"children", tree_of(root, "", 0, budget)}};
}

}  // namespace devodiz::agent
