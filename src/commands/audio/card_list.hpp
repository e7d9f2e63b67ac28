#pragma once

#include "commands/linux_native/alsa/alsa_cards.hpp"

#include <nlohmann/json.hpp>

#include <span>
#include <string>

namespace devodiz::commands::audio {

/// The cards as the list answers carry them: [{"id": "<number>", "name": …}, …] in card order,
/// the number always as text.
nlohmann::json card_objects(std::span<const linux_native::alsa::CardEntry> cards);

/// "**Audio Outputs** (N found)" or, for `inputs`, "**Audio Inputs** (N found)".
std::string card_list_message(std::size_t count, bool inputs);

}  // namespace devodiz::commands::audio
