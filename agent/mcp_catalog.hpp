#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace devodiz::agent {

/// How a connector answers a connect: a sign-in at `sign_in_url`, at once, or only after the
/// user's own OAuth client is set.
struct ConnectPlan {
    std::string answer = "success";  // "pending_auth", "success" or "needs_client_setup"
    std::string sign_in_url;
};

/// The connector catalog a test set, with each connector's connect plan.
struct McpCatalog {
    nlohmann::json servers = nlohmann::json::array();
    std::map<std::string, ConnectPlan> plans;  // by connector id
};

}  // namespace devodiz::agent
