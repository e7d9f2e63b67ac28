#include "mcp_routes.hpp"

#include <string_view>

namespace devodiz::agent {
namespace {

using nlohmann::json;

/// A directory of a few thousand connectors covers the benchmark; more is a test gone wrong.
constexpr std::size_t k_max_catalog_entries = 10'000;

McpCatalog& catalog(RouteCall& call) {
    return call.context.mcp;
}

json* find_entry(McpCatalog& mcp, const std::string& id) {
    for (json& entry : mcp.servers) {
        if (entry.value("id", json()) == id) {
            return &entry;
        }
    }
    return nullptr;
}

std::string text_field(const json& body, std::string_view name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A sign-in starts: the agent tells the interface where the provider's page is.
Response start_sign_in(RouteCall& call, json& entry, const ConnectPlan& plan) {
    entry["needs_auth"] = true;
    call.context.hub.publish({{"type", "OAUTH_AUTHORIZE"},
                              {"payload", {{"server", entry["id"]}, {"url", plan.sign_in_url}}}});
    return json_response(200, {{"pending_auth", true}, {"success", false}});
}

Response connect(RouteCall& call) {
    const std::string id = text_field(call.body, "id");
    json* entry = find_entry(catalog(call), id);
    if (entry == nullptr) {
        return failure(404, "no connector " + id);
    }
    const ConnectPlan plan = catalog(call).plans[id];
    if (plan.answer == "needs_client_setup" && entry->value("needs_client_setup", false)) {
        return json_response(200, {{"needs_client_setup", true}, {"success", false}});
    }
    if (plan.answer == "pending_auth" ||
        (plan.answer == "needs_client_setup" && !plan.sign_in_url.empty())) {
        return start_sign_in(call, *entry, plan);
    }
    (*entry)["connected"] = true;
    (*entry)["needs_auth"] = false;
    return json_response(200, {{"success", true}});
}

Response set_client(RouteCall& call) {
    const std::string id = text_field(call.body, "id");
    json* entry = find_entry(catalog(call), id);
    if (entry == nullptr) {
        return failure(404, "no connector " + id);
    }
    if (text_field(call.body, "client_id").empty()) {
        return failure(400, "the body needs \"client_id\" (text)");
    }
    (*entry)["needs_client_setup"] = false;
    const ConnectPlan plan = catalog(call).plans[id];
    if (!plan.sign_in_url.empty()) {
        return start_sign_in(call, *entry, plan);
    }
    (*entry)["connected"] = true;
    return json_response(200, {{"success", true}});
}

Response cancel_sign_in(RouteCall& call) {
    if (json* entry = find_entry(catalog(call), text_field(call.body, "server"))) {
        (*entry)["needs_auth"] = false;
    }
    return ok();
}

Response set_catalog(RouteCall& call) {
    const json& servers = call.body.value("servers", json());
    if (!servers.is_array()) {
        return failure(400, "the body needs \"servers\" (a list)");
    }
    if (servers.size() > k_max_catalog_entries) {
        return failure(413, "at most 10000 connectors are kept");
    }
    McpCatalog fresh;
    for (json entry : servers) {
        if (!entry.is_object()) {
            return failure(400, "every connector is an object");
        }
        const std::string id = text_field(entry, "id");
        if (!id.empty()) {
            fresh.plans[id] = ConnectPlan{
                .answer = entry.value("connect_answer", std::string("success")),
                .sign_in_url = text_field(entry, "sign_in_url"),
            };
        }
        entry.erase("connect_answer");
        entry.erase("sign_in_url");
        fresh.servers.push_back(std::move(entry));
    }
    catalog(call) = std::move(fresh);
    return ok();
}

Response outcome(RouteCall& call) {
    const std::string server = text_field(call.body, "server");
    if (server.empty()) {
        return failure(400, "the body needs \"server\" (text)");
    }
    const bool connected = call.body.value("connected", true);
    if (json* entry = find_entry(catalog(call), server)) {
        (*entry)["connected"] = connected;
        (*entry)["needs_auth"] = false;
    }
    call.context.hub.publish({{"type", connected ? "MCP_CONNECTED" : "MCP_CONNECT_FAILED"},
                              {"payload", {{"server", server}}}});
    return ok();
}

constexpr Route k_mcp_routes[] = {
    {"GET", "/api/mcp/catalog",
     [](RouteCall& call) {
         return json_response(200, {{"servers", catalog(call).servers}});
     },
     false},
    {"POST", "/api/mcp/connect", connect},
    {"POST", "/api/mcp/reconnect", connect},
    {"POST", "/api/mcp/oauth/set_client", set_client},
    {"POST", "/api/mcp/oauth/cancel", cancel_sign_in},
};

constexpr Route k_mcp_controls[] = {
    {"POST", "/_test/mcp/catalog", set_catalog},
    {"POST", "/_test/mcp/outcome", outcome},
};

}  // namespace

std::span<const Route> mcp_routes() {
    return k_mcp_routes;
}

std::span<const Route> mcp_controls() {
    return k_mcp_controls;
}

std::optional<json> run_mcp_tool(const std::string& name, const json& args, AgentContext& context) {
    if (name != "REMOVE_MCP_SERVER") {
        return std::nullopt;
    }
    const std::string id = text_field(args, "name");
    json* entry = find_entry(context.mcp, id);
    if (entry == nullptr) {
        return json{{"success", false}, {"message", "no connector " + id}};
    }
    (*entry)["connected"] = false;
    return json{{"success", true}, {"message", "Removed " + id}};
}

}  // namespace devodiz::agent
