#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devodiz::agent {

/// The files of a project at a message, as they were before its run.
struct CodeCheckpoint {
    std::string id;
    std::map<std::string, std::string> files;  // path below the root -> content
};

/// One project folder as the studio's routes keep it: the conversation and the run.
struct CodeProject {
    nlohmann::json transcript = nlohmann::json::array();
    bool running = false;
    std::int64_t last_ts = 0;  // unix seconds of the last message; 0 before any
    /// When the scripted run's last event is due; the run counts as over from then on.
    std::chrono::steady_clock::time_point run_ends{};
    /// What the run adds to the transcript once it is over.
    nlohmann::json run_entries = nlohmann::json::array();
    std::shared_ptr<bool> run_stop;  // set to drop the rest of the run's events
    std::deque<CodeCheckpoint> checkpoints;
    std::vector<std::string> answers;  // what /api/code/answer received, oldest first
    nlohmann::json procs = nlohmann::json::array();
};

/// Ends a run whose last event is due: what it said joins the transcript.
void settle_run(CodeProject& project);

/// A run a test queued: `code_agent` payloads with their pauses; with `drop_run_end` its
/// "run_end" never goes out, and only the session poll learns that it is over.
struct CodeScript {
    std::vector<std::pair<nlohmann::json, std::chrono::milliseconds>> events;
    bool drop_run_end = false;
};

/// The code studio's sessions: each open hands out a new id bound to a project folder; the
/// folder keeps its conversation across ids.
struct CodeSessions {
    /// More ids than a suite ever opens; the oldest are forgotten first.
    static constexpr std::size_t k_max_sessions = 256;
    /// Projects remembered beyond the named-projects folder's own listing.
    static constexpr std::size_t k_max_projects = 256;

    std::uint64_t next_session = 1;
    std::map<std::string, std::filesystem::path> session_roots;  // session id -> folder
    std::deque<std::string> session_order;
    std::map<std::filesystem::path, CodeProject> projects;  // folder -> project
    /// Where named projects are made; none: "TarniProjects" in the home folder.
    std::optional<std::filesystem::path> projects_dir;
    std::deque<CodeScript> scripts;  // played by the next chats, oldest first
    std::uint64_t next_checkpoint = 1;

    /// A new session on `root` (made known as a project).
    std::string open(const std::filesystem::path& root);
    /// The folder of `id`, if the id is known.
    std::optional<std::filesystem::path> root_of(const std::string& id) const;
    std::filesystem::path named_projects_dir() const;
};

/// `path` as a file inside `root`: relative (no ".." segment) or absolute under `root`, and not
/// leading out of it through a link. The error names the path.
std::expected<std::filesystem::path, std::string> inside_project(const std::filesystem::path& root,
                                                                 const std::string& path);

/// The folder's tree as the studio reads it: {name, path, dir, children}, paths relative to the
/// root, folders first then by name, dot-entries and "node_modules" left out, bounded in size.
nlohmann::json project_tree(const std::filesystem::path& root);

}  // namespace devodiz::agent
