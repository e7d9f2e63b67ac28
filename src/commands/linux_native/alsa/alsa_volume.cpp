#include "commands/linux_native/alsa/alsa_volume.hpp"

#include "commands/linux_native/alsa/alsa_error_text.hpp"
#include "commands/linux_native/alsa/alsa_level.hpp"
#include "commands/linux_native/alsa/alsa_mixer.hpp"

namespace devodiz::commands::linux_native::alsa {
namespace {

constexpr snd_mixer_selem_channel_id_t k_channel_0 = SND_MIXER_SCHN_FRONT_LEFT;  // also mono

/// The alsa-lib calls of one direction: playback calls for the output, their capture twins for
/// the microphone.
struct Direction {
    snd_mixer_elem_t* (AlsaMixer::*pick)() const;
    const char* no_control;
    int (*get_range)(snd_mixer_elem_t*, long*, long*);
    const char* get_volume_name;
    int (*get_volume)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, long*);
    int (*get_switch)(snd_mixer_elem_t*, snd_mixer_selem_channel_id_t, int*);
    const char* set_volume_name;
    int (*set_volume_all)(snd_mixer_elem_t*, long);
    const char* set_switch_name;
    int (*set_switch_all)(snd_mixer_elem_t*, int);
};

constexpr Direction k_playback{
    &AlsaMixer::pick_playback_selem,           "No playback volume control",
    snd_mixer_selem_get_playback_volume_range, "snd_mixer_selem_get_playback_volume",
    snd_mixer_selem_get_playback_volume,       snd_mixer_selem_get_playback_switch,
    "snd_mixer_selem_set_playback_volume_all", snd_mixer_selem_set_playback_volume_all,
    "snd_mixer_selem_set_playback_switch_all", snd_mixer_selem_set_playback_switch_all,
};

constexpr Direction k_capture{
    &AlsaMixer::pick_capture_selem,           "No capture volume control",
    snd_mixer_selem_get_capture_volume_range, "snd_mixer_selem_get_capture_volume",
    snd_mixer_selem_get_capture_volume,       snd_mixer_selem_get_capture_switch,
    "snd_mixer_selem_set_capture_volume_all", snd_mixer_selem_set_capture_volume_all,
    "snd_mixer_selem_set_capture_switch_all", snd_mixer_selem_set_capture_switch_all,
};

struct Range {
    long min = 0;
    long max = 0;
};

// A range that cannot be read counts as 0 to 0.
Range read_range(const Direction& d, snd_mixer_elem_t* elem) {
    Range range;
    if (d.get_range(elem, &range.min, &range.max) < 0) {
        range = {};
    }
    return range;
}

/// Opens the mixer and picks the direction's element, then runs `work` on it while the mixer
/// is open.
template <class Work>
auto with_element(const Direction& d, Work work)
    -> decltype(work(static_cast<snd_mixer_elem_t*>(nullptr))) {
    auto mixer = AlsaMixer::open();
    if (!mixer) {
        return std::unexpected(std::move(mixer.error()));
    }
    snd_mixer_elem_t* elem = ((*mixer).*d.pick)();  // owned by the mixer
    if (elem == nullptr) {
        return std::unexpected(std::string(d.no_control));
    }
    return work(elem);
}

std::expected<MixerReading, std::string> get(const Direction& d) {
    return with_element(d,
                        [&d](snd_mixer_elem_t* elem) -> std::expected<MixerReading, std::string> {
                            const Range range = read_range(d, elem);
                            long raw = 0;
                            if (const int err = d.get_volume(elem, k_channel_0, &raw); err < 0) {
                                return std::unexpected("ALSA read failed: " +
                                                       alsa_error_text(d.get_volume_name, err));
                            }
                            int on = 1;  // a switch that cannot be read counts as not muted
                            if (d.get_switch(elem, k_channel_0, &on) < 0) {
                                on = 1;
                            }
                            return MixerReading{level_from_raw(raw, range.min, range.max), on == 0};
                        });
}

std::expected<void, std::string> set(const Direction& d, std::int64_t level) {
    return with_element(d, [&d, level](snd_mixer_elem_t* elem) -> std::expected<void, std::string> {
        const Range range = read_range(d, elem);
        const long target = raw_from_level(level, range.min, range.max);
        if (const int err = d.set_volume_all(elem, target); err < 0) {
            return std::unexpected("ALSA set failed: " + alsa_error_text(d.set_volume_name, err));
        }
        // Setting a volume also unmutes; a control without a switch is still set.
        d.set_switch_all(elem, 1);
        return {};
    });
}

std::expected<bool, std::string> toggle(const Direction& d) {
    return with_element(d, [&d](snd_mixer_elem_t* elem) -> std::expected<bool, std::string> {
        int on = 1;  // a switch that cannot be read is treated as on, so the toggle mutes
        if (d.get_switch(elem, k_channel_0, &on) < 0) {
            on = 1;
        }
        const bool mute = on != 0;
        if (const int err = d.set_switch_all(elem, mute ? 0 : 1); err < 0) {
            return std::unexpected("ALSA mute failed: " + alsa_error_text(d.set_switch_name, err));
        }
        return mute;
    });
}

}  // namespace

std::expected<MixerReading, std::string> alsa_get_playback() {
    return get(k_playback);
}

std::expected<void, std::string> alsa_set_playback(std::int64_t level) {
    return set(k_playback, level);
}

std::expected<bool, std::string> alsa_toggle_playback_mute() {
    return toggle(k_playback);
}

std::expected<MixerReading, std::string> alsa_get_capture() {
    return get(k_capture);
}

std::expected<void, std::string> alsa_set_capture(std::int64_t level) {
    return set(k_capture, level);
}

std::expected<bool, std::string> alsa_toggle_capture_mute() {
    return toggle(k_capture);
}

}  // namespace devodiz::commands::linux_native::alsa
