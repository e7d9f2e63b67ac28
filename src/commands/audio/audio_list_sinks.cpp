#include "commands/audio/audio_list_sinks.hpp"

#include "commands/audio/audio_job.hpp"
#include "commands/audio/card_list.hpp"

namespace devodiz::commands::audio {

boost::asio::awaitable<DeviceResult> audio_list_sinks(DeviceContext context, nlohmann::json) {
    co_return co_await run_audio_job(context, linux_native::alsa::alsa_cards,
                                     [](std::vector<linux_native::alsa::CardEntry> cards) {
                                         return device_response(
                                             true, card_list_message(cards.size(), false),
                                             nlohmann::json{{"sinks", card_objects(cards)}});
                                     });
}

}  // namespace devodiz::commands::audio
