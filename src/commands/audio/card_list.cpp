#include "commands/audio/card_list.hpp"

namespace devodiz::commands::audio {

nlohmann::json card_objects(std::span<const linux_native::alsa::CardEntry> cards) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& card : cards) {
        list.push_back({{"id", std::to_string(card.number)}, {"name", card.name}});
    }
    return list;
}

std::string card_list_message(std::size_t count, bool inputs) {
    return std::string(inputs ? "**Audio Inputs** (" : "**Audio Outputs** (") +
           std::to_string(count) + " found)";
}

}  // namespace devodiz::commands::audio
