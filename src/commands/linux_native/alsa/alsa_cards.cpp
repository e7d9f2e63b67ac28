#include "commands/linux_native/alsa/alsa_cards.hpp"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace devodiz::commands::linux_native::alsa {
namespace {

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

/// One of ALSA's name getters, which hand over a malloc'ed text; none when it fails.
std::optional<std::string> card_text(int (*getter)(int, char**), int card) {
    char* raw = nullptr;
    if (getter(card, &raw) < 0 || raw == nullptr) {
        return std::nullopt;
    }
    const OwnedText owned(raw);
    return std::string(owned.get());
}

std::string display_name(int card) {
    if (auto name = card_text(snd_card_get_name, card)) {
        return std::move(*name);
    }
    if (auto name = card_text(snd_card_get_longname, card)) {
        return std::move(*name);
    }
    return "Card " + std::to_string(card);
}

}  // namespace

std::vector<CardEntry> alsa_cards() {
    std::vector<CardEntry> cards;
    int card = -1;
    // snd_card_next fails only for a bad argument; the list ends there rather than stepping
    // the same failing number again.
    while (snd_card_next(&card) == 0 && card >= 0) {
        cards.push_back({card, display_name(card)});
    }
    return cards;
}

}  // namespace devodiz::commands::linux_native::alsa
