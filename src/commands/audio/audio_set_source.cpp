#include "commands/audio/registry.hpp"

#include "commands/audio/default_device_request.hpp"

namespace devodiz::commands::audio {

// Choosing a default input is not offered: answers `success` false with an explanation when
// `source_id` is a non-empty text, else "Source ID or name is required". Touches no device.
boost::asio::awaitable<DeviceResult> audio_set_source(DeviceContext, nlohmann::json args) {
    co_return device_response(
        false, names_device(args, "source_id")
                   ? "Selecting a default input isn't supported natively; mic volume/mute are "
                     "controlled directly."
                   : "Source ID or name is required");
}

}  // namespace devodiz::commands::audio
