#pragma once

#include <string>
#include <vector>

namespace devodiz::commands::linux_native::alsa {

/// One sound card as ALSA knows it.
struct CardEntry {
    int number = 0;    // the ALSA card number
    std::string name;  // short name, else long name, else "Card <number>"
};

/// The sound cards in increasing card number; empty when ALSA knows none. Blocks on ALSA, so it
/// runs on the runtime's blocking pool.
std::vector<CardEntry> alsa_cards();

}  // namespace devodiz::commands::linux_native::alsa
