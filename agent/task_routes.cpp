#include "task_routes.hpp"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace devodiz::agent {
// Named as well: the agent is built in batches of files whose unnamed namespaces meet.
namespace task_area {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using Phase = TaskThread::Phase;

/// No scripted step lasts longer: a suite's deadlines are shorter still.
constexpr int k_max_step_ms = 60'000;
constexpr int k_max_steps = 100;
/// A task's title is the start of its first message.
constexpr std::size_t k_title_length = 60;

constexpr const char* k_approval_tool = "SEND_EMAIL";

Response refusal(unsigned status, const std::string& detail) {
    return json_response(status, {{"detail", detail}});
}

double unix_now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

json tool_call_turn() {
    return {{"role", "assistant"},
            {"content", ""},
            {"tool_calls",
             json::array({{{"type", "function"}, {"function", {{"name", "web_search"}}}}})}};
}

json message(const char* role, const std::string& content) {
    return {{"role", role}, {"content", content}};
}

/// What a task reads as now: its status, step, messages, plan, pending approval and the time of
/// its last change.
struct ThreadView {
    std::string status;
    int iteration = 0;
    json messages;
    json plan;
    json pending = nullptr;
    double updated_at = 0;
};

json plan_of(const char* first, const char* second) {
    return json::array({{{"title", "Gather what the task needs"},
                         {"status", first},
                         {"goal", "Collect the inputs"}},
                        {{"title", "Deliver the result"},
                         {"status", second},
                         {"goal", "Send it where it belongs"}}});
}

ThreadView view_of(const TaskThread& thread, const TaskPace& pace) {
    ThreadView view{.messages = thread.messages};
    const auto elapsed = Clock::now() - thread.since;
    const long long step_ms = std::max<long long>(1, pace.step.count());
    const long long done =
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / step_ms;
    const auto at_step = [&](long long k) {
        return thread.since_unix + static_cast<double>(k * step_ms) / 1000.0;
    };
    switch (thread.phase) {
        case Phase::Working: {
            const long long steps = std::min<long long>(done, pace.steps);
            for (long long k = 0; k < steps; ++k) {
                view.messages.push_back(tool_call_turn());
                view.messages.push_back(message("tool", "3 results"));
            }
            if (done < pace.steps) {
                view.status = "running";
                view.iteration = thread.base_iteration + static_cast<int>(done) + 1;
                view.messages.push_back(tool_call_turn());
                view.plan = plan_of("in_progress", "pending");
            } else {
                view.status = "awaiting_approval";
                view.iteration = thread.base_iteration + pace.steps;
                view.messages.push_back(
                    message("assistant", "The result is ready; sending it needs your approval."));
                view.plan = plan_of("done", "in_progress");
                view.pending = {{"tool_name", k_approval_tool},
                                {"preview", "To: team@example.com\nSubject: Today's digest"}};
            }
            view.updated_at = at_step(steps);
            break;
        }
        case Phase::Resuming:
            if (done < 1) {
                view.status = "running";
                view.iteration = thread.base_iteration + 1;
                view.messages.push_back(tool_call_turn());
                view.plan = plan_of("done", "in_progress");
                view.updated_at = at_step(0);
            } else {
                view.status = "completed";
                view.iteration = thread.base_iteration + 1;
                view.messages.push_back(message("assistant", "Done. The task is complete."));
                view.plan = plan_of("done", "done");
                view.updated_at = at_step(1);
            }
            break;
        case Phase::Completed:
            view.status = "completed";
            view.iteration = thread.base_iteration;
            view.plan = plan_of("done", "done");
            view.updated_at = thread.since_unix;
            break;
        case Phase::Cancelled:
            view.status = "cancelled";
            view.iteration = thread.base_iteration;
            view.plan = plan_of("done", "skipped");
            view.updated_at = thread.since_unix;
            break;
    }
    return view;
}

// Announces a phase's changes: one `thread_update` now and one after each of `steps` steps;
// they stop when the phase is replaced.
void begin_phase(AgentContext& context, TaskThread& thread, Phase phase, int steps) {
    if (thread.stop) {
        *thread.stop = true;
    }
    thread.phase = phase;
    thread.since = Clock::now();
    thread.since_unix = unix_now();
    thread.stop = std::make_shared<bool>(false);
    const std::string line =
        json{{"type", "thread_update"}, {"payload", {{"thread_id", thread.id}}}}.dump() + "\n";
    std::vector<TimedBytes> pieces{{.bytes = line}};
    for (int k = 0; k < steps; ++k) {
        pieces.push_back({.bytes = line, .delay = context.agents.tasks.pace.step});
    }
    context.hub.play(std::move(pieces), thread.stop);
}

// The task's state as it stands becomes its kept past, before the next phase begins.
void settle_view(TaskThread& thread, const TaskPace& pace) {
    ThreadView view = view_of(thread, pace);
    // A trailing tool call belongs to the step that was under way; the next phase adds its own.
    if (!view.messages.empty() && view.messages.back().contains("tool_calls")) {
        view.messages.erase(view.messages.end() - 1);
    }
    thread.messages = std::move(view.messages);
    thread.base_iteration = view.iteration;
}

bool agent_exists(const AgentsStore& store, const std::string& id) {
    return std::ranges::any_of(store.specialized, [&](const json& agent) {
        return agent.value("id", std::string()) == id;
    });
}

TaskThread* find_thread(AgentsStore& store, const std::string& agent, const std::string& id) {
    for (TaskThread& thread : store.tasks.threads) {
        if (thread.id == id && thread.agent_id == agent) {
            return &thread;
        }
    }
    return nullptr;
}

std::string text_member(const json& body, const char* name) {
    return body.contains(name) && body[name].is_string() ? body[name].get<std::string>()
                                                         : std::string();
}

Response run(RouteCall& call) {
    AgentContext& context = call.context;
    AgentsStore& store = context.agents;
    const std::string& agent = call.ids.at(0);
    if (!agent_exists(store, agent)) {
        return refusal(404, "No agent " + agent + ".");
    }
    if (call.body.contains("message") && !call.body["message"].is_string()) {
        return refusal(422, "\"message\" must be text");
    }
    TaskThreads& tasks = store.tasks;
    if (tasks.threads.size() >= TaskThreads::k_max_threads) {
        if (tasks.threads.front().stop) {
            *tasks.threads.front().stop = true;
        }
        tasks.threads.pop_front();
    }
    const std::string text = text_member(call.body, "message");
    TaskThread& thread = tasks.threads.emplace_back();
    thread.id = "task-" + std::to_string(tasks.next_task++);
    thread.agent_id = agent;
    thread.title = text.substr(0, k_title_length);
    thread.messages.push_back(message("user", text));
    begin_phase(context, thread, Phase::Working, tasks.pace.steps);
    return json_response(200, {{"thread_id", thread.id}});
}

Response history(RouteCall& call) {
    AgentsStore& store = call.context.agents;
    json sessions = json::array();
    for (auto it = store.tasks.threads.rbegin(); it != store.tasks.threads.rend(); ++it) {
        if (it->agent_id != call.ids.at(0)) {
            continue;
        }
        const ThreadView view = view_of(*it, store.tasks.pace);
        sessions.push_back({{"session_id", it->id},
                            {"title", it->title},
                            {"status", view.status},
                            {"updated_at", view.updated_at}});
    }
    return json_response(200, {{"sessions", std::move(sessions)}});
}

Response thread(RouteCall& call) {
    AgentsStore& store = call.context.agents;
    TaskThread* found = find_thread(store, call.ids.at(0), call.ids.at(1));
    if (found == nullptr) {
        return refusal(404, "No task " + call.ids.at(1) + ".");
    }
    ThreadView view = view_of(*found, store.tasks.pace);
    json body = {{"thread_id", found->id},
                 {"messages", std::move(view.messages)},
                 {"status", view.status},
                 {"plan", std::move(view.plan)},
                 {"iteration", view.iteration}};
    if (!view.pending.is_null()) {
        body["pending_approval"] = std::move(view.pending);
    }
    return json_response(200, body);
}

Response delete_thread(RouteCall& call) {
    auto& threads = call.context.agents.tasks.threads;
    for (auto it = threads.begin(); it != threads.end(); ++it) {
        if (it->agent_id == call.ids.at(0) && it->id == call.ids.at(1)) {
            if (it->stop) {
                *it->stop = true;
            }
            threads.erase(it);
            return json_response(200, {{"success", true}});
        }
    }
    return refusal(404, "No task " + call.ids.at(1) + ".");
}

// Approving and rejecting answer a pending approval only; either lets the run finish.
Response decide(RouteCall& call, bool approved) {
    AgentContext& context = call.context;
    TaskThreads& tasks = context.agents.tasks;
    TaskThread* found = find_thread(context.agents, call.ids.at(0), call.ids.at(1));
    if (found == nullptr) {
        return refusal(404, "No task " + call.ids.at(1) + ".");
    }
    if (view_of(*found, tasks.pace).status != "awaiting_approval") {
        return refusal(409, "The task is not waiting for an approval.");
    }
    settle_view(*found, tasks.pace);
    if (approved) {
        found->messages.push_back(message("tool", std::string(k_approval_tool) + ": sent"));
    } else {
        const std::string reason = text_member(call.body, "reason");
        found->messages.push_back(
            message("user", reason.empty() ? "Rejected." : "Rejected: " + reason));
    }
    begin_phase(context, *found, Phase::Resuming, 1);
    return json_response(200, {{"success", true}});
}

Response approve(RouteCall& call) {
    return decide(call, true);
}

Response reject(RouteCall& call) {
    return decide(call, false);
}

Response cancel(RouteCall& call) {
    AgentContext& context = call.context;
    TaskThreads& tasks = context.agents.tasks;
    TaskThread* found = find_thread(context.agents, call.ids.at(0), call.ids.at(1));
    if (found == nullptr) {
        return refusal(404, "No task " + call.ids.at(1) + ".");
    }
    settle_view(*found, tasks.pace);
    begin_phase(context, *found, Phase::Cancelled, 0);
    return json_response(200, {{"success", true}});
}

Response chat(RouteCall& call) {
    AgentContext& context = call.context;
    TaskThreads& tasks = context.agents.tasks;
    TaskThread* found = find_thread(context.agents, call.ids.at(0), call.ids.at(1));
    if (found == nullptr) {
        return refusal(404, "No task " + call.ids.at(1) + ".");
    }
    if (!call.body.contains("message") || !call.body["message"].is_string()) {
        return refusal(422, "\"message\" must be text");
    }
    if (found->messages.size() >= TaskThreads::k_max_messages) {
        return refusal(413, "The task holds too many messages.");
    }
    settle_view(*found, tasks.pace);
    found->messages.push_back(message("user", call.body["message"].get<std::string>()));
    begin_phase(context, *found, Phase::Resuming, 1);
    return json_response(200, {{"success", true}});
}

Response set_pace(RouteCall& call) {
    TaskPace pace = call.context.agents.tasks.pace;
    const json& body = call.body;
    if (body.contains("step_ms")) {
        if (!body["step_ms"].is_number_integer() || body["step_ms"].get<long long>() < 1 ||
            body["step_ms"].get<long long>() > k_max_step_ms) {
            return failure(400, "\"step_ms\" must be a whole number from 1 to 60000");
        }
        pace.step = std::chrono::milliseconds(body["step_ms"].get<long long>());
    }
    if (body.contains("steps")) {
        if (!body["steps"].is_number_integer() || body["steps"].get<long long>() < 1 ||
            body["steps"].get<long long>() > k_max_steps) {
            return failure(400, "\"steps\" must be a whole number from 1 to 100");
        }
        pace.steps = body["steps"].get<int>();
    }
    call.context.agents.tasks.pace = pace;
    return ok();
}

constexpr Route k_task_routes[] = {
    {"POST", "/api/specialized-agents/{id}/run", run},
    {"GET", "/api/specialized-agents/{id}/history", history, false},
    {"GET", "/api/specialized-agents/{id}/history/{id}", thread, false},
    {"DELETE", "/api/specialized-agents/{id}/history/{id}", delete_thread, false},
    {"POST", "/api/specialized-agents/{id}/history/{id}/cancel", cancel, false},
    {"POST", "/api/specialized-agents/{id}/history/{id}/approve", approve},
    {"POST", "/api/specialized-agents/{id}/history/{id}/reject", reject},
    {"POST", "/api/specialized-agents/{id}/chat/{id}", chat},
};

constexpr Route k_task_controls[] = {
    {"POST", "/_test/tasks", set_pace},
};

}  // namespace
}  // namespace task_area

std::span<const Route> task_routes() {
    return task_area::k_task_routes;
}

std::span<const Route> task_controls() {
    return task_area::k_task_controls;
}

}  // namespace devodiz::agent
