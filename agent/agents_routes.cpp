#include "agents_routes.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace devodiz::agent {
// Named, not only unnamed: the agent is built in batches of files, whose unnamed namespaces
// would otherwise share one scope.
namespace agents_area {
namespace {

using nlohmann::json;

// The members of a specialized agent the stand-in keeps, with the value a missing one takes.
const json& agent_defaults() {
    static const json defaults = {
        {"name", ""},
        {"prompt", ""},
        {"schedule", ""},
        {"allowed_tools", json::array()},
        {"approval_tools", json::array()},
        {"max_iterations", 30},
        {"planning", true},
        {"icon", "Bot"},
    };
    return defaults;
}

/// A skill's preview is the start of its manual.
constexpr std::size_t k_preview_length = 100;

std::string text_of(const json& object, const char* name) {
    return object.is_object() && object.contains(name) && object[name].is_string()
               ? object[name].get<std::string>()
               : std::string();
}

Response refusal(unsigned status, const std::string& detail) {
    return json_response(status, {{"detail", detail}});
}

bool is_text_list(const json& value) {
    if (!value.is_array()) {
        return false;
    }
    for (const json& item : value) {
        if (!item.is_string()) {
            return false;
        }
    }
    return true;
}

// What is wrong with a body's fields, or empty when it may be kept.
std::string field_problem(const json& body) {
    for (const char* name : {"name", "prompt", "schedule", "icon"}) {
        if (body.contains(name) && !body[name].is_string()) {
            return std::string("\"") + name + "\" must be text";
        }
    }
    for (const char* name : {"allowed_tools", "approval_tools"}) {
        if (body.contains(name) && !is_text_list(body[name])) {
            return std::string("\"") + name + "\" must be a list of tool names";
        }
    }
    if (body.contains("max_iterations") && !body["max_iterations"].is_number_integer()) {
        return "\"max_iterations\" must be a whole number";
    }
    if (body.contains("planning") && !body["planning"].is_boolean()) {
        return "\"planning\" must be true or false";
    }
    const std::string name = body.value("name", std::string());
    if (name.find_first_not_of(" \t\r\n") == std::string::npos) {
        return "The agent needs a name.";
    }
    return {};
}

// The agent's record: its id, then every kept member from the body or its default.
json record_of(const std::string& id, const json& body) {
    json agent = {{"id", id}};
    for (const auto& [name, fallback] : agent_defaults().items()) {
        agent[name] = body.contains(name) ? body[name] : fallback;
    }
    return agent;
}

json* find_agent(AgentsStore& store, const std::string& id) {
    for (json& agent : store.specialized) {
        if (agent.value("id", std::string()) == id) {
            return &agent;
        }
    }
    return nullptr;
}

Response list_records(RouteCall& call) {
    return json_response(200, {{"agents", call.context.agents.records}});
}

Response list_agents(RouteCall& call) {
    return json_response(200, {{"agents", call.context.agents.specialized}});
}

Response create_agent(RouteCall& call) {
    AgentsStore& store = call.context.agents;
    if (const std::string problem = field_problem(call.body); !problem.empty()) {
        return refusal(422, problem);
    }
    if (store.specialized.size() >= AgentsStore::k_max_records) {
        return refusal(429, "Too many agents.");
    }
    json agent = record_of("agent-" + std::to_string(store.next_agent++), call.body);
    store.specialized.push_back(agent);
    return json_response(200, {{"agent", std::move(agent)}});
}

Response update_agent(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    json* agent = find_agent(call.context.agents, id);
    if (agent == nullptr) {
        return refusal(404, "No agent " + id + ".");
    }
    if (const std::string problem = field_problem(call.body); !problem.empty()) {
        return refusal(422, problem);
    }
    *agent = record_of(id, call.body);
    return json_response(200, {{"agent", *agent}});
}

Response delete_agent(RouteCall& call) {
    const std::string& id = call.ids.at(0);
    json& agents = call.context.agents.specialized;
    for (auto it = agents.begin(); it != agents.end(); ++it) {
        if (it->value("id", std::string()) == id) {
            agents.erase(it);
            return json_response(200, {{"success", true}});
        }
    }
    return refusal(404, "No agent " + id + ".");
}

// Writing an agent from a description takes a language model, which the stand-in does not
// have: a test scripts the answer it wants through "/_test/route".
Response draft_agent(RouteCall&) {
    return refusal(503, "No model is available to draft agents.");
}

// Replaces a set with a test's list; only objects are kept.
Response set_fixture(RouteCall& call) {
    AgentsStore& store = call.context.agents;
    for (const char* name : {"agents", "specialized"}) {
        if (!call.body.contains(name)) {
            continue;
        }
        const json& list = call.body[name];
        if (!list.is_array() || list.size() > AgentsStore::k_max_records) {
            return failure(400, std::string("\"") + name + "\" must be a list of at most " +
                                    std::to_string(AgentsStore::k_max_records) + " records");
        }
        (std::string_view(name) == "agents" ? store.records : store.specialized) = list;
    }
    return ok();
}

bool is_plugin_named(const json& record, const std::string& name) {
    return record.is_object() && record.contains("name") && record["name"] == name;
}

}  // namespace
}  // namespace agents_area

nlohmann::json import_plugin_tool(AgentContext& context, const nlohmann::json& args) {
    using nlohmann::json;
    const std::string name = agents_area::text_of(args, "name");
    const std::string source = agents_area::text_of(args, "source_path");
    const std::string command = agents_area::text_of(args, "command");
    if (name.empty() || command.empty()) {
        return {{"success", false}, {"message", "A plugin needs a name and a command."}};
    }
    std::error_code error;
    if (source.empty() || !std::filesystem::exists(source, error)) {
        return {{"success", false}, {"message", "Source path not found: " + source}};
    }
    json& records = context.agents.records;
    if (std::ranges::any_of(records,
                            [&](const json& r) { return agents_area::is_plugin_named(r, name); })) {
        return {{"success", false}, {"message", "A plugin named " + name + " exists already."}};
    }
    if (records.size() >= AgentsStore::k_max_records) {
        return {{"success", false}, {"message", "Too many plugins."}};
    }
    json arguments = json::array();
    if (args.contains("args") && args["args"].is_array()) {
        for (const json& item : args["args"]) {
            if (item.is_string()) {
                arguments.push_back(item);
            }
        }
    }
    records.push_back({{"name", name},
                       {"type", "custom"},
                       {"active", true},
                       {"description", "Runs " + command + " in " + source},
                       {"tools", json::array({name + "_run"})},
                       {"command", command},
                       {"args", std::move(arguments)}});
    return {{"success", true}, {"message", "Plugin " + name + " added."}};
}

nlohmann::json delete_agent_tool(AgentContext& context, const nlohmann::json& args) {
    using nlohmann::json;
    const std::string name = agents_area::text_of(args, "name");
    json& records = context.agents.records;
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (agents_area::is_plugin_named(*it, name)) {
            records.erase(it);
            return {{"success", true}, {"message", "Removed " + name + "."}};
        }
    }
    return {{"success", false}, {"message", "No plugin named " + name + "."}};
}

namespace agents_area {
namespace {

Response list_skills(RouteCall& call) {
    json skills = json::array();
    for (const json& skill : call.context.agents.skills) {
        const std::string content = skill.value("content", std::string());
        skills.push_back(
            {{"name", skill["name"]}, {"preview", content.substr(0, k_preview_length)}});
    }
    return json_response(200, {{"skills", std::move(skills)}});
}

Response add_skill(RouteCall& call) {
    const std::string name = text_of(call.body, "name");
    const std::string content = text_of(call.body, "content");
    if (name.empty() || content.empty()) {
        return refusal(422, "A skill needs a name and content.");
    }
    json& skills = call.context.agents.skills;
    for (json& skill : skills) {
        if (skill["name"] == name) {
            skill["content"] = content;
            return json_response(200, {{"success", true}});
        }
    }
    if (skills.size() >= AgentsStore::k_max_records) {
        return refusal(429, "Too many skills.");
    }
    skills.push_back({{"name", name}, {"content", content}});
    return json_response(200, {{"success", true}});
}

Response delete_skill(RouteCall& call) {
    json& skills = call.context.agents.skills;
    for (auto it = skills.begin(); it != skills.end(); ++it) {
        if ((*it)["name"] == call.ids.at(0)) {
            skills.erase(it);
            return json_response(200, {{"success", true}});
        }
    }
    return refusal(404, "No skill " + call.ids.at(0) + ".");
}

constexpr Route k_agents_routes[] = {
    {"GET", "/api/skills", list_skills, false},
    {"POST", "/api/skills", add_skill},
    {"DELETE", "/api/skills/{id}", delete_skill, false},
    {"GET", "/api/agents", list_records, false},
    {"GET", "/api/specialized-agents", list_agents, false},
    {"POST", "/api/specialized-agents", create_agent},
    {"POST", "/api/specialized-agents/draft", draft_agent},
    {"PUT", "/api/specialized-agents/{id}", update_agent},
    {"DELETE", "/api/specialized-agents/{id}", delete_agent, false},
};

constexpr Route k_agents_controls[] = {
    {"POST", "/_test/agents", set_fixture},
};

}  // namespace
}  // namespace agents_area

std::span<const Route> agents_routes() {
    return agents_area::k_agents_routes;
}

std::span<const Route> agents_controls() {
    return agents_area::k_agents_controls;
}

}  // namespace devodiz::agent
