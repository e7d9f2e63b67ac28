#include "voice_host.hpp"

#include "framework/delivery_queue.hpp"
#include "lib/command_args.hpp"
#include "lib/command_table.hpp"
#include "voice/commands/registry.hpp"
#include "voice/voice_events.hpp"
#include "voice/voice_shared.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <variant>

namespace devodiz::voice_host {

using nlohmann::json;

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void LineWriter::write(json line) {
    line["t"] = now_ms();
    const std::string text = line.dump() + "\n";
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

json run_line(const framework::AppHandle& app, const std::string& line, HandlerTiming timing) {
    const json request = json::parse(line, nullptr, false);
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
        return {{"error", "a line must be {\"cmd\": name, \"args\": {...}}"}};
    }
    const std::string name = request["cmd"];
    // The voice area's own rows, as the shell runs them; the hosts link nothing of the other
    // areas.
    const auto* entry = lib::find_command_spec(name);
    const auto* row = std::ranges::find(voice::k_commands, name, &bridge::CommandRow::name);
    const auto* handler = row == std::ranges::end(voice::k_commands)
                              ? nullptr
                              : std::get_if<bridge::MainThreadHandler>(&row->run);
    if (!entry || !handler) {
        return {{"error", "no synchronous handler for " + name}};
    }
    auto args = lib::decode_command_args(*entry, request.value("args", json::object()), {});
    if (!args) {
        return {{"error", args.error()}};
    }
    bridge::CommandCall call{app, std::move(*args), "main"};
    const auto started = std::chrono::steady_clock::now();
    auto result = (*handler)(call);
    const auto took =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
            .count();
    json reply =
        result ? json{{"reply", json::parse(result->dump())}} : json{{"error", result.error()}};
    if (timing == HandlerTiming::timed) {
        reply["us"] = took;
    }
    return reply;
}

std::shared_ptr<framework::AppCore> make_voice_app(std::shared_ptr<voice::VoiceBackends> backends,
                                                   const std::shared_ptr<LineWriter>& out) {
    std::unordered_map<std::type_index, std::shared_ptr<void>> state;
    state[typeid(voice::VoiceShared)] = std::make_shared<voice::VoiceShared>();
    if (backends) {
        state[typeid(voice::VoiceBackends)] = std::move(backends);
    }
    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{}, std::move(state));
    // Every emit also queues the event for the pages; with no window that delivery goes
    // nowhere, but it must exist, or the first voice event would find no queue at all (the
    // listeners below see every event).
    core->delivery = std::make_shared<framework::DeliveryQueue>(
        [](std::vector<framework::DeliveryQueue::Item>) {});
    const framework::AppHandle app = core->handle();
    for (auto event :
         {voice::k_event_listening, voice::k_event_stt_loading, voice::k_event_tts_loading,
          voice::k_event_speaking, voice::k_event_final, voice::k_event_error}) {
        (void)app.listen(event, [out](const framework::Event& e) {
            out->write({{"event", e.name}, {"payload", e.payload}});
        });
    }
    return core;
}

void exit_host() {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}

}  // namespace devodiz::voice_host
