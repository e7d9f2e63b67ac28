#include "code_run_routes.hpp"

#include "code_projects.hpp"

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

namespace devodiz::agent {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A checkpoint keeps the project's files as text; a project larger than this keeps its first
// files only, and files larger than the per-file bound are not kept.
constexpr std::size_t k_max_checkpoint_bytes = 16 * 1024 * 1024;
constexpr std::uintmax_t k_max_checkpoint_file = 2 * 1024 * 1024;
constexpr std::size_t k_max_checkpoints = 32;
constexpr std::size_t k_max_answers = 256;
constexpr std::size_t k_max_scripts = 64;
constexpr std::size_t k_max_script_events = 20'000;
constexpr int k_max_script_delay_ms = 60'000;
// The run the stand-in plays when no script is queued: a few quick, fixed steps.
constexpr milliseconds k_builtin_step{50};

Response answer(const json& body) {
    return json_response(200, body);
}

Response refused(const std::string& error) {
    return answer({{"ok", false}, {"error", error}});
}

std::int64_t now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Bound {
    std::string id;
    fs::path root;
    CodeProject* project;
};

std::expected<Bound, Response> bound(RouteCall& call) {
    CodeSessions& code = call.context.code;
    const json& id = call.body.contains("session_id") ? call.body["session_id"] : json();
    const std::string text = id.is_string() ? id.get<std::string>() : std::string();
    const auto root = code.root_of(text);
    if (!root) {
        return std::unexpected(refused("unknown session"));
    }
    auto it = code.projects.find(*root);
    if (it == code.projects.end()) {
        return std::unexpected(refused("unknown session"));
    }
    settle_run(it->second);
    return Bound{text, *root, &it->second};
}

CodeCheckpoint take_checkpoint(CodeSessions& code, const fs::path& root) {
    CodeCheckpoint checkpoint{"cp-" + std::to_string(code.next_checkpoint++), {}};
    std::size_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.') || name == "node_modules") {
            if (it->is_directory(error)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->file_size(ignored) > k_max_checkpoint_file) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        total += content.str().size();
        if (total > k_max_checkpoint_bytes) {
            break;
        }
        checkpoint.files[fs::relative(it->path(), root, ignored).string()] = content.str();
    }
    return checkpoint;
}

std::string event_line(const json& payload) {
    return json{{"type", "code_agent"}, {"payload", payload}}.dump() + "\n";
}

Response chat(RouteCall& call) {
    auto session = bound(call);
    if (!session) {
        return session.error();
    }
    if (!call.body.contains("message") || !call.body["message"].is_string()) {
        return refused("the body needs \"message\" (text)");
    }
    CodeProject& project = *session->project;
    if (project.running) {
        return refused("a run is already going");
    }
    CodeSessions& code = call.context.code;
    const std::string message = call.body["message"].get<std::string>();
    CodeCheckpoint checkpoint = take_checkpoint(code, session->root);
    const std::string checkpoint_id = checkpoint.id;
    if (project.checkpoints.size() >= k_max_checkpoints) {
        project.checkpoints.pop_front();
    }
    project.checkpoints.push_back(std::move(checkpoint));
    project.transcript.push_back(
        {{"kind", "user"}, {"text", message}, {"checkpoint", checkpoint_id}});
    project.last_ts = now_seconds();

    CodeScript script;
    if (!code.scripts.empty()) {
        script = std::move(code.scripts.front());
        code.scripts.pop_front();
    } else {
        script.events = {{{{"event", "run_start"}}, k_builtin_step},
                         {{{"event", "assistant"}, {"text", "Noted: " + message}}, k_builtin_step},
                         {{{"event", "run_end"}, {"ok", true}}, k_builtin_step}};
    }
    std::vector<TimedBytes> pieces;
    milliseconds total{0};
    project.run_entries = json::array();
    for (auto& [payload, delay] : script.events) {
        total += delay;
        if (payload.value("event", "") == "assistant" && payload.contains("text")) {
            project.run_entries.push_back({{"kind", "assistant"}, {"text", payload["text"]}});
        }
        if (script.drop_run_end && payload.value("event", "") == "run_end") {
            continue;
        }
        if (!payload.contains("session_id")) {
            payload["session_id"] = session->id;
        }
        pieces.push_back({event_line(payload), delay});
    }
    project.running = true;
    project.run_ends = steady_clock::now() + total;
    project.run_stop = std::make_shared<bool>(false);
    call.context.hub.play(std::move(pieces), project.run_stop);
    return answer({{"ok", true}, {"checkpoint", checkpoint_id}});
}

Response stop(RouteCall& call) {
    auto session = bound(call);
    if (!session) {
        return session.error();
    }
    CodeProject& project = *session->project;
    if (project.run_stop) {
        *project.run_stop = true;
    }
    if (project.running) {
        project.run_ends = steady_clock::now();
        settle_run(project);
        call.context.hub.publish(
            {{"type", "code_agent"},
             {"payload", {{"session_id", session->id}, {"event", "run_end"}, {"ok", true}}}});
    }
    return answer({{"ok", true}});
}

Response record_answer(RouteCall& call) {
    auto session = bound(call);
    if (!session) {
        return session.error();
    }
    if (!call.body.contains("text") || !call.body["text"].is_string()) {
        return refused("the body needs \"text\"");
    }
    auto& answers = session->project->answers;
    if (answers.size() >= k_max_answers) {
        answers.erase(answers.begin());
    }
    answers.push_back(call.body["text"].get<std::string>());
    return answer({{"ok", true}});
}

Response clear(RouteCall& call) {
    auto session = bound(call);
    if (!session) {
        return session.error();
    }
    if (session->project->running) {
        return refused("a run is going");
    }
    session->project->transcript = json::array();
    return answer({{"ok", true}});
}

Response undo(RouteCall& call) {
    auto session = bound(call);
    if (!session) {
        return session.error();
    }
    CodeProject& project = *session->project;
    const json& asked = call.body.contains("checkpoint") ? call.body["checkpoint"] : json();
    if (project.running) {
        return refused("a run is going");
    }
    const auto it = std::ranges::find_if(project.checkpoints, [&](const CodeCheckpoint& c) {
        return asked.is_string() && c.id == asked.get<std::string>();
    });
    if (it == project.checkpoints.end()) {
        return refused("unknown checkpoint");
    }
    // Files made since the checkpoint go; the kept ones get their text back.
    const CodeCheckpoint now = take_checkpoint(call.context.code, session->root);
    std::error_code error;
    for (const auto& [path, content] : now.files) {
        if (!it->files.contains(path)) {
            fs::remove(session->root / path, error);
        }
    }
    for (const auto& [path, content] : it->files) {
        fs::create_directories((session->root / path).parent_path(), error);
        std::ofstream(session->root / path, std::ios::binary | std::ios::trunc) << content;
    }
    json kept = json::array();
    for (const json& entry : project.transcript) {
        if (entry.value("checkpoint", json()) == asked) {
            break;
        }
        kept.push_back(entry);
    }
    project.transcript = std::move(kept);
    project.checkpoints.erase(it, project.checkpoints.end());
    return answer({{"ok", true}});
}

Response procs(RouteCall& call) {
    auto session = bound(call);
    if (!session) {
        return session.error();
    }
    return answer({{"ok", true}, {"procs", session->project->procs}});
}

Response kill(RouteCall& call) {
    auto session = bound(call);
    if (!session) {
        return session.error();
    }
    json& list = session->project->procs;
    const json pid = call.body.contains("pid") ? call.body["pid"] : json();
    json rest = json::array();
    for (const json& proc : list) {
        if (proc.value("pid", json()) != pid) {
            rest.push_back(proc);
        }
    }
    list = std::move(rest);
    return answer({{"ok", true}});
}

// {events: [{payload, delay_ms}], drop_run_end}: the next chat plays it.
Response queue_script(RouteCall& call) {
    const json& body = call.body;
    if (!body.contains("events") || !body["events"].is_array() ||
        body["events"].size() > k_max_script_events) {
        return failure(400, "\"events\" must be a list of at most " +
                                std::to_string(k_max_script_events) + " {payload, delay_ms}");
    }
    CodeSessions& code = call.context.code;
    if (code.scripts.size() >= k_max_scripts) {
        return failure(429, "too many scripts queued");
    }
    CodeScript script;
    script.drop_run_end = body.value("drop_run_end", false);
    for (const json& item : body["events"]) {
        if (!item.is_object() || !item.contains("payload") || !item["payload"].is_object()) {
            return failure(400, "each event needs \"payload\" (an object)");
        }
        const int delay = item.value("delay_ms", 0);
        if (delay < 0 || delay > k_max_script_delay_ms) {
            return failure(400, "\"delay_ms\" must lie between 0 and " +
                                    std::to_string(k_max_script_delay_ms));
        }
        script.events.emplace_back(item["payload"], milliseconds(delay));
    }
    code.scripts.push_back(std::move(script));
    return ok();
}

// {path, procs}: the background processes the project's folder lists.
Response set_procs(RouteCall& call) {
    CodeSessions& code = call.context.code;
    std::error_code error;
    const fs::path root = fs::canonical(call.body.value("path", std::string()), error);
    auto it = code.projects.find(root);
    if (error || it == code.projects.end() || !call.body.contains("procs") ||
        !call.body["procs"].is_array()) {
        return failure(400, "\"path\" must name an opened project and \"procs\" be a list");
    }
    it->second.procs = call.body["procs"];
    return ok();
}

constexpr Route k_run_routes[] = {
    {"POST", "/api/code/chat", chat},
    {"POST", "/api/code/stop", stop},
    {"POST", "/api/code/answer", record_answer},
    {"POST", "/api/code/chat/clear", clear},
    {"POST", "/api/code/undo", undo},
    {"POST", "/api/code/procs", procs},
    {"POST", "/api/code/procs/kill", kill},
};

constexpr Route k_run_controls[] = {
    {"POST", "/_test/code/script", queue_script},
    {"POST", "/_test/code/procs", set_procs},
};

}  // namespace

std::span<const Route> code_run_routes() {
    return k_run_routes;
}

std::span<const Route> code_run_controls() {
    return k_run_controls;
}

}  // namespace devodiz::agent
