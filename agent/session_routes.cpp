#include "session_routes.hpp"

namespace devodiz::agent {
namespace {

constexpr Route k_session_routes[] = {
    {"POST", "/api/shutdown_prepare",
     [](RouteCall&) {
         return json_response(200, {{"success", true}});
     }},
};

}  // namespace

std::span<const Route> session_routes() {
    return k_session_routes;
}

}  // namespace devodiz::agent
