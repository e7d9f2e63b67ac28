#include "commands/window/window_options.hpp"

namespace devodiz::commands::window {
namespace {

const nlohmann::json* text_option(const nlohmann::json& args, const char* name) {
    if (!args.is_object()) {
        return nullptr;
    }
    const auto found = args.find(name);
    return found != args.end() && found->is_string() ? &*found : nullptr;
}

}  // namespace

std::string query_option(const nlohmann::json& args) {
    const nlohmann::json* query = text_option(args, "query");
    return query ? query->get<std::string>() : std::string();
}

bool region_is_maximize(const nlohmann::json& args) {
    const nlohmann::json* region = text_option(args, "region");
    return !region || region->get_ref<const std::string&>() == "maximize";
}

}  // namespace devodiz::commands::window
