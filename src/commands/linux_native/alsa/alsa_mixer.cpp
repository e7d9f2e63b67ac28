#include "commands/linux_native/alsa/alsa_mixer.hpp"

#include "commands/linux_native/alsa/alsa_error_text.hpp"
#include "commands/linux_native/alsa/mixer_element_choice.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace devodiz::commands::linux_native::alsa {
namespace {

struct FreeSelemId {
    void operator()(snd_mixer_selem_id_t* id) const { snd_mixer_selem_id_free(id); }
};

// A name that is not valid UTF-8 never equals one of the preferred names, so the bytes are
// compared as they are.
std::string element_name(snd_mixer_elem_t* elem, snd_mixer_selem_id_t* id) {
    snd_mixer_selem_get_id(elem, id);
    const char* name = snd_mixer_selem_id_get_name(id);
    return name ? name : "";
}

/// Walks the simple elements for which `has_volume` holds, in the mixer's order, and returns
/// the one `choose` picks among their names.
template <class Choose>
snd_mixer_elem_t* pick_selem(snd_mixer_t* mixer, int (*has_volume)(snd_mixer_elem_t*),
                             Choose choose) {
    snd_mixer_selem_id_t* raw_id = nullptr;
    if (snd_mixer_selem_id_malloc(&raw_id) < 0) {
        return nullptr;
    }
    const std::unique_ptr<snd_mixer_selem_id_t, FreeSelemId> id(raw_id);
    std::vector<snd_mixer_elem_t*> elems;
    std::vector<std::string> names;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem != nullptr;
         elem = snd_mixer_elem_next(elem)) {
        if (snd_mixer_elem_get_type(elem) != SND_MIXER_ELEM_SIMPLE || !has_volume(elem)) {
            continue;
        }
        elems.push_back(elem);
        names.push_back(element_name(elem, id.get()));
    }
    const std::optional<std::size_t> chosen = choose(names);
    return chosen ? elems[*chosen] : nullptr;
}

}  // namespace

std::expected<AlsaMixer::Handle, std::string> AlsaMixer::open_device(const char* device) {
    snd_mixer_t* raw = nullptr;
    if (const int err = snd_mixer_open(&raw, 0); err < 0) {
        return std::unexpected(alsa_error_text("snd_mixer_open", err));
    }
    Handle handle(raw);
    if (const int err = snd_mixer_attach(raw, device); err < 0) {
        return std::unexpected(alsa_error_text("snd_mixer_attach", err));
    }
    if (const int err = snd_mixer_selem_register(raw, nullptr, nullptr); err < 0) {
        return std::unexpected(alsa_error_text("snd_mixer_selem_register", err));
    }
    if (const int err = snd_mixer_load(raw); err < 0) {
        return std::unexpected(alsa_error_text("snd_mixer_load", err));
    }
    return handle;
}

std::expected<AlsaMixer, std::string> AlsaMixer::open() {
    if (auto handle = open_device("default")) {
        return AlsaMixer(std::move(*handle));
    }
    // The error of the "default" attempt is dropped: the card's own error says more.
    auto handle = open_device("hw:0");
    if (!handle) {
        return std::unexpected("ALSA mixer open failed: " + handle.error());
    }
    return AlsaMixer(std::move(*handle));
}

snd_mixer_elem_t* AlsaMixer::pick_playback_selem() const {
    return pick_selem(handle_.get(), snd_mixer_selem_has_playback_volume, choose_playback_element);
}

snd_mixer_elem_t* AlsaMixer::pick_capture_selem() const {
    return pick_selem(handle_.get(), snd_mixer_selem_has_capture_volume, choose_capture_element);
}

}  // namespace devodiz::commands::linux_native::alsa
