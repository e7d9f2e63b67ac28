#include "commands/audio/media_action_option.hpp"

#include "commands/device_options.hpp"
#include "text/ascii_case.hpp"

namespace devodiz::commands::audio {

std::optional<linux_native::mpris::MediaAction> media_action_option(const nlohmann::json& args) {
    const nlohmann::json* action = find_option(args, "action");
    if (!action || !action->is_string()) {
        return std::nullopt;
    }
    return linux_native::mpris::find_media_action(
        text::ascii_lower(action->get_ref<const std::string&>()));
}

std::string media_action_refusal() {
    std::string list;
    for (const auto& action : linux_native::mpris::k_media_actions) {
        list += (list.empty() ? "\"" : ", \"") + std::string(action.word) + "\"";
    }
    return "Action must be one of: [" + list + "]";
}

}  // namespace devodiz::commands::audio
