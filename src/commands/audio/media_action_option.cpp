#include "commands/audio/media_action_option.hpp"

#include "commands/device_options.hpp"

namespace devodiz::commands::audio {
namespace {

// Full Unicode lowercasing turns no other character into a letter of the accepted words (the
// only non-ASCII characters that lowercase to ASCII are KELVIN SIGN, to "k", and the dotted
// capital I, to "i" plus a combining dot), so lowercasing ASCII accepts exactly the same texts.
std::string ascii_lowercase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

std::optional<linux_native::MediaAction> media_action_option(const nlohmann::json& args) {
    const nlohmann::json* action = find_option(args, "action");
    if (!action || !action->is_string()) {
        return std::nullopt;
    }
    return linux_native::find_media_action(ascii_lowercase(action->get<std::string>()));
}

std::string media_action_refusal() {
    std::string list;
    for (const auto& action : linux_native::k_media_actions) {
        list += (list.empty() ? "\"" : ", \"") + std::string(action.word) + "\"";
    }
    return "Action must be one of: [" + list + "]";
}

}  // namespace devodiz::commands::audio
