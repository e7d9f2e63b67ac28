#include "commands/audio/registry.hpp"

#include "commands/audio/audio_job.hpp"
#include "commands/audio/audio_messages.hpp"
#include "commands/linux_native/alsa/alsa_volume.hpp"

namespace devodiz::commands::audio {

// The output's level and mute state: `data` {level, muted} and "<icon> Volume: …". Reads
// the mixer on the blocking pool; a mixer failure answers `success` false with its text.
boost::asio::awaitable<DeviceResult> audio_get_volume(DeviceContext context, nlohmann::json) {
    co_return co_await run_audio_job(
        context, linux_native::alsa::alsa_get_playback,
        [](std::expected<linux_native::alsa::MixerReading, std::string> reading) {
            if (!reading) {
                return device_response(false, std::move(reading.error()));
            }
            return device_response(
                true, volume_message(reading->level, reading->muted),
                nlohmann::json{{"level", reading->level}, {"muted", reading->muted}});
        });
}

}  // namespace devodiz::commands::audio
