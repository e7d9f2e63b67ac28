#include "commands/audio/registry.hpp"

#include "commands/audio/default_device_request.hpp"

namespace devodiz::commands::audio {

// Choosing a default output is not offered: answers `success` false with an explanation when
// `sink_id` is a non-empty text, else "Sink ID or name is required". Touches no device.
boost::asio::awaitable<DeviceResult> audio_set_sink(DeviceContext, nlohmann::json args) {
    co_return device_response(
        false, names_device(args, "sink_id")
                   ? "Selecting a default output isn't supported natively; volume/mute are "
                     "controlled directly."
                   : "Sink ID or name is required");
}

}  // namespace devodiz::commands::audio
