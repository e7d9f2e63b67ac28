#include "commands/audio/media_action_option.hpp"

#include "text/ascii_case.hpp"

namespace devodiz::commands::audio {

std::optional<linux_native::MediaAction> media_action_option(const nlohmann::json& args) {
    if (!args.is_object()) {
        return std::nullopt;
    }
    const auto found = args.find("action");
    if (found == args.end() || !found->is_string()) {
        return std::nullopt;
    }
    // Full Unicode lowercasing turns no other character into a letter of the accepted words (the
    // only non-ASCII characters that lowercase to ASCII are KELVIN SIGN, to "k", and the dotted
    // capital I, to "i" plus a combining dot), so lowercasing ASCII accepts exactly the same texts.
    return linux_native::find_media_action(text::ascii_lower(found->get_ref<const std::string&>()));
}

std::string media_action_refusal() {
    std::string list;
    for (const auto& action : linux_native::k_media_actions) {
        list += (list.empty() ? "\"" : ", \"") + std::string(action.word) + "\"";
    }
    return "Action must be one of: [" + list + "]";
}

}  // namespace devodiz::commands::audio
