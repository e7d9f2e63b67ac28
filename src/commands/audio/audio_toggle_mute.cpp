#include "commands/audio/registry.hpp"

#include "commands/audio/audio_job.hpp"
#include "commands/audio/audio_messages.hpp"
#include "commands/linux_native/alsa/alsa_volume.hpp"

namespace devodiz::commands::audio {

// Flips the output's mute switch: `data` {muted} and "🔇 Muted" or "🔊 Unmuted". A mixer
// failure answers `success` false with its text.
boost::asio::awaitable<DeviceResult> audio_toggle_mute(DeviceContext context, nlohmann::json) {
    co_return co_await run_audio_job(
        context, linux_native::alsa::alsa_toggle_playback_mute,
        [](std::expected<bool, std::string> muted) {
            if (!muted) {
                return device_response(false, std::move(muted.error()));
            }
            return device_response(true, std::string(mute_message(*muted)),
                                   nlohmann::json{{"muted", *muted}});
        });
}

}  // namespace devodiz::commands::audio
