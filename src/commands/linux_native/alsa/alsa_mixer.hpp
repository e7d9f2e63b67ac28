#pragma once

#include <alsa/asoundlib.h>

#include <expected>
#include <memory>
#include <string>

namespace devodiz::commands::linux_native::alsa {

/// An open, loaded ALSA simple mixer; closed when the object goes away. Its calls block, so it
/// is used only on the runtime's blocking pool. Not shared between threads.
class AlsaMixer {
  public:
    /// Opens the mixer of "default", else of "hw:0". On failure nothing stays open and the
    /// error is "ALSA mixer open failed: " with the ALSA error text of the "hw:0" attempt.
    static std::expected<AlsaMixer, std::string> open();

    /// The output element: the first simple element with a playback volume named "Master",
    /// else the first with a playback volume; null when there is none. Owned by the mixer.
    snd_mixer_elem_t* pick_playback_selem() const;
    /// The microphone element: the first simple element with a capture volume named "Capture"
    /// or "Mic", else the first with a capture volume; null when there is none. Owned by the
    /// mixer.
    snd_mixer_elem_t* pick_capture_selem() const;

  private:
    struct Close {
        void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
    };
    using Handle = std::unique_ptr<snd_mixer_t, Close>;

    explicit AlsaMixer(Handle handle) : handle_(std::move(handle)) {}
    /// One attempt on `device`: open, attach, register, load; the ALSA error text on failure.
    static std::expected<Handle, std::string> open_device(const char* device);

    Handle handle_;
};

}  // namespace devodiz::commands::linux_native::alsa
