#pragma once

#include "commands/linux_native/mpris/media_actions.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace devodiz::commands::audio {

/// The option `action` of `audio_media_control`: a text that, lowercased and not trimmed, is one
/// of the accepted words. None for anything else (missing, not text, " play", `args` not an
/// object).
std::optional<linux_native::mpris::MediaAction> media_action_option(const nlohmann::json& args);

/// The refusal of a bad action: "Action must be one of: [\"play\", \"pause\", …]".
std::string media_action_refusal();

}  // namespace devodiz::commands::audio
