#include "commands/audio/registry.hpp"

#include "commands/audio/audio_job.hpp"
#include "commands/audio/audio_messages.hpp"
#include "commands/audio/level_option.hpp"
#include "commands/linux_native/alsa/alsa_volume.hpp"

namespace devodiz::commands::audio {

// Sets the output to the option `level` (clamped to 0..100, default 50) and unmutes it:
// `data` {level} and "Volume set to …%". A mixer failure answers `success` false with its text.
boost::asio::awaitable<DeviceResult> audio_set_volume(DeviceContext context, nlohmann::json args) {
    const std::int64_t level = level_option(args);
    co_return co_await run_audio_job(
        context, [level] { return linux_native::alsa::alsa_set_playback(level); },
        [level](std::expected<void, std::string> done) {
            if (!done) {
                return device_response(false, std::move(done.error()));
            }
            return device_response(true, volume_set_message(level),
                                   nlohmann::json{{"level", level}});
        });
}

}  // namespace devodiz::commands::audio
