#include "commands/window_tools/window_options.hpp"

#include "commands/device_options.hpp"

namespace devodiz::commands::window_tools {

std::string query_option(const nlohmann::json& args) {
    return text_option(args, "query");
}

bool region_is_maximize(const nlohmann::json& args) {
    const nlohmann::json* region = find_option(args, "region");
    return !region || !region->is_string() || region->get_ref<const std::string&>() == "maximize";
}

}  // namespace devodiz::commands::window_tools
