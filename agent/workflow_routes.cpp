#include "workflow_routes.hpp"

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devodiz::agent {
namespace {

using nlohmann::json;

const char* const k_default_prompt = "Continue?";

json event(const char* type, json payload) {
    return {{"type", type}, {"payload", std::move(payload)}};
}

std::string port_of(const json& edge) {
    if (edge.contains("sourceHandle") && edge["sourceHandle"].is_string()) {
        return edge["sourceHandle"].get<std::string>();
    }
    return "main";
}

std::string text_field(const json& object, const char* key) {
    if (object.is_object() && object.contains(key) && object[key].is_string()) {
        return object[key].get<std::string>();
    }
    return {};
}

/// What is wrong with a graph as a list of sentences; empty when the stand-in can store and
/// run it.
std::vector<std::string> graph_errors(const json& graph) {
    std::vector<std::string> errors;
    const json nodes = graph.value("nodes", json::array());
    const json edges = graph.value("edges", json::array());
    if (!nodes.is_array() || !edges.is_array()) {
        errors.emplace_back("\"nodes\" and \"edges\" must be lists");
        return errors;
    }
    if (nodes.size() > WorkflowStore::k_max_nodes || edges.size() > WorkflowStore::k_max_edges) {
        errors.emplace_back("the graph has more nodes or edges than a workflow may hold");
        return errors;
    }
    std::set<std::string> ids;
    for (const json& node : nodes) {
        const std::string id = text_field(node, "id");
        if (id.empty()) {
            errors.emplace_back("Every node needs an id");
        } else if (!ids.insert(id).second) {
            errors.push_back("Two nodes share the id " + id);
        }
    }
    for (const json& edge : edges) {
        for (const char* end : {"source", "target"}) {
            const std::string id = text_field(edge, end);
            if (!ids.contains(id)) {
                errors.push_back("Edge " + text_field(edge, "id") + " names a missing node: " +
                                 (id.empty() ? std::string("(none)") : id));
            }
        }
    }
    return errors;
}

Response refusal(const std::vector<std::string>& errors) {
    return json_response(422, {{"success", false}, {"detail", {{"errors", errors}}}});
}

const json* node_by_id(const json& graph, const std::string& id) {
    for (const json& node : graph["nodes"]) {
        if (text_field(node, "id") == id) {
            return &node;
        }
    }
    return nullptr;
}

/// The port a node of `type` carries the run on from when its step succeeds.
std::string success_port(const std::string& type) {
    if (type == "if") {
        return "true";
    }
    if (type == "switch") {
        return "default";
    }
    if (type == "loop") {
        return "done";
    }
    if (type == "human") {
        return "approved";
    }
    return "main";
}

void follow(WorkflowRun& run, const std::string& from, const std::string& port) {
    for (const json& edge : run.graph["edges"]) {
        const std::string target = text_field(edge, "target");
        if (text_field(edge, "source") != from || port_of(edge) != port ||
            run.visited.contains(target)) {
            continue;
        }
        run.visited.insert(target);
        run.queue.push_back(target);
    }
}

/// Marks `run` finished once every piece queued for it so far has been sent.
void finish_at(WorkflowRun& run, const std::vector<TimedBytes>& pieces, bool success) {
    std::chrono::milliseconds after{0};
    for (const TimedBytes& piece : pieces) {
        after += piece.delay;
    }
    run.finishes_at = std::chrono::steady_clock::now() + after;
    run.succeeded = success;
}

/// Plays the run on from its queue: each node "running" then "completed" (or "failed"), each
/// after the pace, up to a `human` node (which waits for its answer) or the end.
void advance(AgentContext& context, const std::string& run_id, std::vector<TimedBytes> pieces) {
    WorkflowRun& run = context.workflows.runs.at(run_id);
    const auto pace = context.workflows.pace;
    auto status = [&](const std::string& node, const char* state) {
        if (std::string_view(state) == "completed") {
            ++run.completed_steps;
        }
        pieces.push_back(
            {.bytes = event("workflow_node_status",
                            {{"workflow_id", run_id}, {"node_id", node}, {"status", state}})
                          .dump() +
                      "\n",
             .delay = pace});
    };
    auto finish = [&](bool success) {
        run.ended = true;
        pieces.push_back(
            {.bytes = event("workflow_completed", {{"workflow_id", run_id}, {"success", success}})
                          .dump() +
                      "\n",
             .delay = pace});
        finish_at(run, pieces, success);
    };
    while (!run.queue.empty()) {
        const std::string id = run.queue.front();
        run.queue.pop_front();
        const json* node = node_by_id(run.graph, id);
        const std::string type = node ? text_field(*node, "type") : std::string();
        status(id, "running");
        if (type == "human") {
            const json data = node->value("data", json::object());
            std::string prompt = text_field(data, "prompt");
            status(id, "waiting_for_user");
            pieces.push_back(
                {.bytes = event("workflow_intervention_needed",
                                {{"workflow_id", run_id},
                                 {"step_id", id},
                                 {"prompt", prompt.empty() ? k_default_prompt : prompt}})
                              .dump() +
                          "\n",
                 .delay = std::chrono::milliseconds(0)});
            run.waiting_on = id;
            break;
        }
        if (context.workflows.failing.contains(id)) {
            status(id, "failed");
            run.failed = true;
            const std::size_t before = run.queue.size();
            follow(run, id, "error");
            if (run.queue.size() == before) {
                finish(false);
                break;
            }
            continue;
        }
        status(id, "completed");
        follow(run, id, success_port(type));
    }
    if (run.queue.empty() && run.waiting_on.empty() && !run.ended) {
        finish(!run.failed);
    }
    context.hub.play(std::move(pieces), run.stop);
}

std::string remember_run(WorkflowStore& store, WorkflowRun run) {
    if (store.run_order.size() >= WorkflowStore::k_max_runs) {
        *store.runs.at(store.run_order.front()).stop = true;
        store.runs.erase(store.run_order.front());
        store.run_order.pop_front();
    }
    const std::string id = "run_" + std::to_string(store.next_run++);
    store.runs.emplace(id, std::move(run));
    store.run_order.push_back(id);
    return id;
}

/// Appends `name` to `names` unless it is empty or there already.
void add_name(json& names, const std::string& name) {
    if (name.empty()) {
        return;
    }
    for (const json& known : names) {
        if (known == name) {
            return;
        }
    }
    names.push_back(name);
}

/// The schedule of a graph's scheduled trigger: daily at a time, else every so many minutes;
/// null for a graph that runs only when asked.
json schedule_of(const json& nodes) {
    for (const json& node : nodes) {
        const json data = node.is_object() ? node.value("data", json::object()) : json::object();
        if (text_field(node, "type") != "trigger" ||
            text_field(data, "trigger_type") != "schedule") {
            continue;
        }
        if (const std::string time = text_field(data, "daily_time"); !time.empty()) {
            return {{"kind", "daily"}, {"daily_time", time}};
        }
        if (data.contains("interval_minutes") && data["interval_minutes"].is_number()) {
            return {{"kind", "interval"}, {"interval_minutes", data["interval_minutes"]}};
        }
    }
    return nullptr;
}

/// A stored graph as the library lists it: its size, schedule, triggers, the agents and
/// personas its steps name, and the nodes' places for its picture.
json library_entry(const json& graph) {
    const json& nodes = graph["nodes"];
    json triggers = json::array();
    json agents = json::array();
    json personas = json::array();
    json preview_nodes = json::array();
    for (const json& node : nodes) {
        const std::string type = text_field(node, "type");
        const json data = node.is_object() ? node.value("data", json::object()) : json::object();
        if (type == "trigger") {
            const std::string kind = text_field(data, "trigger_type");
            triggers.push_back(kind.empty() ? "manual" : kind);
        } else if (type == "agent") {
            const std::string name = text_field(data, "agent_name");
            add_name(agents, name.empty() ? text_field(data, "agent_id") : name);
        } else if (type == "action") {
            add_name(agents, text_field(data, "agent"));
            add_name(personas, text_field(data, "persona"));
        }
        preview_nodes.push_back({{"id", text_field(node, "id")},
                                 {"type", type},
                                 {"position", node.value("position", json::object())}});
    }
    json preview_edges = json::array();
    for (const json& edge : graph["edges"]) {
        preview_edges.push_back(
            {{"source", text_field(edge, "source")}, {"target", text_field(edge, "target")}});
    }
    return {
        {"id", graph["id"]},
        {"name", text_field(graph, "name")},
        {"node_count", nodes.size()},
        {"schedule", schedule_of(nodes)},
        {"trigger_types", std::move(triggers)},
        {"agents", std::move(agents)},
        {"personas", std::move(personas)},
        {"preview", {{"nodes", std::move(preview_nodes)}, {"edges", std::move(preview_edges)}}}};
}

Response list_graphs(RouteCall& call) {
    json graphs = json::array();
    for (const auto& [id, graph] : call.context.workflows.graphs) {
        graphs.push_back(library_entry(graph));
    }
    return json_response(200, {{"graphs", std::move(graphs)}});
}

/// The runs a test set as in progress; the runs played here that have sent their last event,
/// newest first, then the past runs a test set.
Response list_runs(RouteCall& call) {
    const WorkflowStore& store = call.context.workflows;
    const auto now = std::chrono::steady_clock::now();
    json history = json::array();
    for (auto id = store.run_order.rbegin(); id != store.run_order.rend(); ++id) {
        const WorkflowRun& run = store.runs.at(*id);
        if (!run.finishes_at || *run.finishes_at > now) {
            continue;
        }
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(*run.finishes_at - run.started);
        history.push_back({{"workflow_id", *id},
                           {"name", run.name},
                           {"success", run.succeeded},
                           {"completed_steps", run.completed_steps},
                           {"duration_ms", took.count()}});
    }
    for (const json& past : store.history) {
        history.push_back(past);
    }
    return json_response(200, {{"active", store.active}, {"history", std::move(history)}});
}

/// A workflow the wizard finished: taken when it names itself and lists its steps (the request
/// log keeps what was sent).
Response save_wizard_workflow(RouteCall& call) {
    const json& body = call.body;
    if (text_field(body, "workflow_id").empty() || !body.contains("steps") ||
        !body["steps"].is_array()) {
        return failure(400, "the body needs \"workflow_id\" (text) and \"steps\" (a list)");
    }
    return json_response(200, {{"success", true}, {"workflow_id", body["workflow_id"]}});
}

Response save_graph(RouteCall& call) {
    WorkflowStore& store = call.context.workflows;
    const json& body = call.body;
    if (!body.contains("graph") || !body["graph"].is_object()) {
        return failure(400, "the body needs \"graph\" (an object)");
    }
    json graph = body["graph"];
    if (auto errors = graph_errors(graph); !errors.empty()) {
        return refusal(errors);
    }
    std::string id = text_field(graph, "id");
    if (id.empty()) {
        if (store.graphs.size() >= WorkflowStore::k_max_graphs) {
            return failure(429, "too many workflows stored");
        }
        id = "wfg_" + std::to_string(store.next_graph++);
    } else if (!store.graphs.contains(id) && store.graphs.size() >= WorkflowStore::k_max_graphs) {
        return failure(429, "too many workflows stored");
    }
    graph["id"] = id;
    graph["nodes"] = graph.value("nodes", json::array());
    graph["edges"] = graph.value("edges", json::array());
    store.graphs[id] = std::move(graph);
    return json_response(200, {{"success", true}, {"id", id}});
}

Response get_graph(RouteCall& call) {
    const auto& graphs = call.context.workflows.graphs;
    auto found = graphs.find(call.ids.at(0));
    if (found == graphs.end()) {
        return failure(404, "no workflow " + call.ids.at(0));
    }
    return json_response(200, found->second);
}

Response delete_graph(RouteCall& call) {
    if (call.context.workflows.graphs.erase(call.ids.at(0)) == 0) {
        return failure(404, "no workflow " + call.ids.at(0));
    }
    return json_response(200, {{"success", true}});
}

Response run_graph(RouteCall& call) {
    WorkflowStore& store = call.context.workflows;
    const json& body = call.body;
    json graph;
    if (body.contains("graph") && body["graph"].is_object()) {
        graph = body["graph"];
    } else if (body.contains("graph_id") && body["graph_id"].is_string()) {
        auto found = store.graphs.find(body["graph_id"].get<std::string>());
        if (found == store.graphs.end()) {
            return failure(404, "no workflow " + body["graph_id"].get<std::string>());
        }
        graph = found->second;
    } else {
        return failure(400, "the body needs \"graph\" (an object) or \"graph_id\" (text)");
    }
    if (auto errors = graph_errors(graph); !errors.empty()) {
        return refusal(errors);
    }
    graph["nodes"] = graph.value("nodes", json::array());
    graph["edges"] = graph.value("edges", json::array());
    WorkflowRun run;
    // From the trigger; a graph without one starts at every node no edge enters.
    std::set<std::string> entered;
    for (const json& edge : graph["edges"]) {
        entered.insert(text_field(edge, "target"));
    }
    for (const bool by_trigger : {true, false}) {
        for (const json& node : graph["nodes"]) {
            const std::string id = text_field(node, "id");
            const bool start =
                by_trigger ? text_field(node, "type") == "trigger" : !entered.contains(id);
            if (start && run.visited.insert(id).second) {
                run.queue.push_back(id);
            }
        }
        if (!run.queue.empty()) {
            break;
        }
    }
    run.name = text_field(graph, "name");
    run.started = std::chrono::steady_clock::now();
    run.graph = std::move(graph);
    const std::string id = remember_run(store, std::move(run));
    advance(call.context, id, {});
    return json_response(200, {{"success", true}, {"workflow_id", id}});
}

WorkflowRun* live_run(AgentContext& context, const std::string& id) {
    auto found = context.workflows.runs.find(id);
    if (found == context.workflows.runs.end() || found->second.ended) {
        return nullptr;
    }
    return &found->second;
}

Response interrupt(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    auto found = call.context.workflows.runs.find(id);
    // A run whose last events are still queued is still running for its viewers.
    WorkflowRun* run = found == call.context.workflows.runs.end() || *found->second.stop
                           ? nullptr
                           : &found->second;
    if (!run) {
        return failure(404, "no running workflow " + id);
    }
    *run->stop = true;  // what is still queued is not sent
    run->ended = true;
    run->finishes_at = std::chrono::steady_clock::now();
    run->succeeded = false;
    call.context.hub.publish(
        event("workflow_error", {{"workflow_id", id}, {"error", "Interrupted"}}));
    return json_response(200, {{"success", true}});
}

Response intervene(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    const json& body = call.body;
    if (!body.contains("step_id") || !body["step_id"].is_string() || !body.contains("data") ||
        !body["data"].is_object() || !body["data"].contains("approved") ||
        !body["data"]["approved"].is_boolean()) {
        return failure(400, "the body needs \"step_id\" (text) and \"data\": {\"approved\": bool}");
    }
    WorkflowRun* run = live_run(call.context, id);
    if (!run) {
        return failure(404, "no running workflow " + id);
    }
    const std::string step = body["step_id"].get<std::string>();
    if (run->waiting_on != step) {
        return failure(409, "the run is not waiting on " + step);
    }
    run->waiting_on.clear();
    const bool approved = body["data"]["approved"].get<bool>();
    std::vector<TimedBytes> pieces;
    const auto pace = call.context.workflows.pace;
    pieces.push_back(
        {.bytes = event("workflow_node_status", {{"workflow_id", id},
                                                 {"node_id", step},
                                                 {"status", approved ? "completed" : "failed"}})
                      .dump() +
                  "\n",
         .delay = pace});
    if (!approved) {
        // A rejection fails the step, and with it the run.
        run->ended = true;
        pieces.push_back(
            {.bytes =
                 event("workflow_completed", {{"workflow_id", id}, {"success", false}}).dump() +
                 "\n",
             .delay = pace});
        finish_at(*run, pieces, false);
        call.context.hub.play(std::move(pieces), run->stop);
        return json_response(200, {{"success", true}});
    }
    follow(*run, step, "approved");
    advance(call.context, id, std::move(pieces));
    return json_response(200, {{"success", true}});
}

// The crew the canvas offers as personas.
Response crew_status(RouteCall&) {
    json personas = json::array();
    personas.push_back({{"name", "strategist"}, {"role", "Strategist"}});
    personas.push_back({{"name", "researcher"}, {"role", "Researcher"}});
    personas.push_back({{"name", "critic"}, {"role", "Critic"}});
    return json_response(200, {{"personas", std::move(personas)}});
}

Response set_workflows(RouteCall& call) {
    WorkflowStore& store = call.context.workflows;
    const json& body = call.body;
    if (body.contains("pace_ms")) {
        const json& pace = body["pace_ms"];
        if (!pace.is_number_integer() || pace.get<long long>() < 0 ||
            pace.get<long long>() > WorkflowStore::k_max_pace_ms) {
            return failure(400, "\"pace_ms\" must be a whole number from 0 to " +
                                    std::to_string(WorkflowStore::k_max_pace_ms));
        }
        store.pace = std::chrono::milliseconds(pace.get<long long>());
    }
    for (const char* key : {"active", "history", "recurring"}) {
        if (!body.contains(key)) {
            continue;
        }
        if (!body[key].is_array() || body[key].size() > WorkflowStore::k_max_listed) {
            return failure(400, std::string("\"") + key + "\" must be a list of at most " +
                                    std::to_string(WorkflowStore::k_max_listed) + " entries");
        }
    }
    if (body.contains("metrics") && !body["metrics"].is_object()) {
        return failure(400, "\"metrics\" must be an object");
    }
    if (body.contains("failing")) {
        const json& failing = body["failing"];
        if (!failing.is_array()) {
            return failure(400, "\"failing\" must be a list of node ids");
        }
        std::set<std::string> ids;
        for (const json& id : failing) {
            if (!id.is_string()) {
                return failure(400, "\"failing\" must be a list of node ids");
            }
            ids.insert(id.get<std::string>());
        }
        store.failing = std::move(ids);
    }
    // Entries go out as they were set, wrong types too: the interface must cope with them.
    if (body.contains("active")) {
        store.active = body["active"];
    }
    if (body.contains("history")) {
        store.history = body["history"];
    }
    if (body.contains("recurring")) {
        store.recurring = body["recurring"];
    }
    if (body.contains("metrics")) {
        store.metrics = body["metrics"];
    }
    return json_response(200, {{"success", true}});
}

constexpr Route k_routes[] = {
    {"GET", "/api/workflow-graphs", list_graphs, false},
    {"POST", "/api/workflow-graphs", save_graph},
    {"POST", "/api/workflow-graphs/run", run_graph},
    {"GET", "/api/workflow-graphs/{id}", get_graph, false},
    {"DELETE", "/api/workflow-graphs/{id}", delete_graph, false},
    {"POST", "/api/workflows/{id}/interrupt", interrupt, false},
    {"POST", "/api/workflows/{id}/intervene", intervene},
    {"GET", "/api/workflows", list_runs, false},
    {"POST", "/api/workflows", save_wizard_workflow},
    {"GET", "/api/workflows/recurring",
     [](RouteCall& call) {
         return json_response(200, {{"schedules", call.context.workflows.recurring}});
     },
     false},
    {"GET", "/api/system/metrics",
     [](RouteCall& call) { return json_response(200, call.context.workflows.metrics); }, false},
    {"GET", "/api/crew/status", crew_status, false},
};

constexpr Route k_controls[] = {
    {"POST", "/_test/workflows", set_workflows},
};

}  // namespace

std::span<const Route> workflow_routes() {
    return k_routes;
}

std::span<const Route> workflow_controls() {
    return k_controls;
}

}  // namespace devodiz::agent
