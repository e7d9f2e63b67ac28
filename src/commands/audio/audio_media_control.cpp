#include "commands/audio/registry.hpp"

#include "commands/audio/audio_job.hpp"
#include "commands/audio/media_action_option.hpp"
#include "commands/linux_native/mpris/media_control.hpp"

namespace devodiz::commands::audio {

// Sends the media key named by the option `action` ("play", "pause", "toggle", "next",
// "previous", any letter case) to the user's media player. A bad action is refused without
// bus access; every outcome is a record without `data`.
boost::asio::awaitable<DeviceResult> audio_media_control(DeviceContext context,
                                                         nlohmann::json args) {
    const auto action = media_action_option(args);
    if (!action) {
        co_return device_response(false, media_action_refusal());
    }
    // The bus calls block, so they run on a lane of their own: a player that hangs holds up
    // neither the mixer nor the other areas.
    co_return co_await run_audio_job(
        context, [action = *action] { return linux_native::mpris::media_control(action); },
        [](linux_native::dbus::Native result) { return result.to_record(); }, runtime::Lane::media);
}

}  // namespace devodiz::commands::audio
