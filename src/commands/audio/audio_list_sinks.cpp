#include "commands/audio/registry.hpp"

#include "commands/audio/audio_job.hpp"
#include "commands/audio/card_list.hpp"

namespace devodiz::commands::audio {

// The sound cards as outputs: `data` {sinks: [{id, name}]} and "**Audio Outputs** (N found)";
// no card is a success with an empty list. `args` is not read.
boost::asio::awaitable<DeviceResult> audio_list_sinks(DeviceContext context, nlohmann::json) {
    co_return co_await run_audio_job(context, linux_native::alsa::alsa_cards,
                                     [](std::vector<linux_native::alsa::CardEntry> cards) {
                                         return device_response(
                                             true, card_list_message(cards.size(), false),
                                             nlohmann::json{{"sinks", card_objects(cards)}});
                                     });
}

}  // namespace devodiz::commands::audio
