// The voice commands as the dispatcher runs them (the real table, decoder and handlers) on an
// application without windows, driven line by line for the voice tests. As in the shell, the
// commands run on the main thread inside its event loop; stdin is read on a thread of its own.
//
//   voice_test_host [--engine tone|runtime]
//
// stdin:  one JSON object per line, {"cmd": name, "args": {...}}.
// stdout: one JSON object per line: {"t": ms, "reply": value} or {"t": ms, "error": text} for
//         each command (with "us", the time the handler took), {"t": ms, "event": name,
//         "payload": value} for each voice event, and with the tone engine {"t": ms, "event":
//         "engine", "payload": {"text", "speed", "sid"}} for each text it is given. "t" is the
//         monotonic clock in milliseconds, the clock of Python's time.monotonic().
//
// The tone engine turns "tone:MS[:HZ]" into MS milliseconds of a sine (440 Hz unless given) at
// 24 kHz; "delay:MS " before it makes the synthesis take that long; "empty" gives no samples
// and "fail" no result. "--engine runtime" uses the speech runtime's engine instead.

#include "framework/app_core.hpp"
#include "framework/delivery_queue.hpp"
#include "lib/command_args.hpp"
#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"
#include "runtime/main_thread.hpp"
#include "voice/voice_backends.hpp"
#include "voice/voice_events.hpp"
#include "voice/voice_shared.hpp"

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>

using namespace devodiz;
using nlohmann::json;

namespace {

constexpr int k_tone_rate = 24000;  // Hz, the rate of the speech models

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

class LineWriter {
  public:
    void write(json line) {
        line["t"] = now_ms();
        const std::string text = line.dump() + "\n";
        std::lock_guard lock(mutex_);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

  private:
    std::mutex mutex_;
};

class ToneEngine final : public voice::TtsEngine {
  public:
    explicit ToneEngine(std::shared_ptr<LineWriter> out) : out_(std::move(out)) {}

    std::optional<voice::SynthesizedSpeech> generate(
        const std::string& text, const voice::SpeechSettings& settings) override {
        out_->write(
            {{"event", "engine"},
             {"payload", {{"text", text}, {"speed", settings.speed}, {"sid", settings.sid}}}});
        std::string rest = text;
        if (rest.rfind("delay:", 0) == 0) {
            const auto space = rest.find(' ');
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(rest.substr(6))));
            rest = space == std::string::npos ? "" : rest.substr(space + 1);
        }
        if (rest == "fail") {
            return std::nullopt;
        }
        voice::SynthesizedSpeech speech;
        speech.sample_rate = k_tone_rate;
        if (rest.rfind("tone:", 0) != 0) {
            return speech;  // "empty" and anything else: no samples
        }
        const auto colon = rest.find(':', 5);
        const int ms = std::stoi(rest.substr(5));
        const double hz = colon == std::string::npos ? 440.0 : std::stod(rest.substr(colon + 1));
        const int count = k_tone_rate * ms / 1000;
        speech.samples.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            speech.samples[static_cast<std::size_t>(i)] =
                static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * i / k_tone_rate));
        }
        return speech;
    }

  private:
    std::shared_ptr<LineWriter> out_;
};

json run_line(const framework::AppHandle& app, const std::string& line) {
    const json request = json::parse(line, nullptr, false);
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
        return {{"error", "a line must be {\"cmd\": name, \"args\": {...}}"}};
    }
    const std::string name = request["cmd"];
    const auto* entry = lib::find_command_spec(name);
    const auto* slot = lib::command_handlers().find(name);
    if (!entry || !slot || !std::holds_alternative<lib::SyncHandler>(*slot)) {
        return {{"error", "no synchronous handler for " + name}};
    }
    auto args = lib::decode_command_args(*entry, request.value("args", json::object()), {});
    if (!args) {
        return {{"error", args.error()}};
    }
    lib::CommandCall call{app, std::move(*args), "main"};
    const auto started = std::chrono::steady_clock::now();
    auto result = std::get<lib::SyncHandler>(*slot)(call);
    const auto took =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started)
            .count();
    if (!result) {
        return {{"error", result.error()}, {"us", took}};
    }
    return {{"reply", json::parse(result->dump())}, {"us", took}};
}

}  // namespace

int main(int argc, char** argv) {
    const bool tone =
        !(argc >= 3 && std::string(argv[1]) == "--engine" && std::string(argv[2]) == "runtime");
    auto out = std::make_shared<LineWriter>();

    std::unordered_map<std::type_index, std::shared_ptr<void>> state;
    state[typeid(voice::VoiceShared)] = std::make_shared<voice::VoiceShared>();
    if (tone) {
        auto backends = std::make_shared<voice::VoiceBackends>();
        backends->tts_engine = [out](const std::filesystem::path&)
            -> std::expected<std::unique_ptr<voice::TtsEngine>, std::string> {
            return std::make_unique<ToneEngine>(out);
        };
        state[typeid(voice::VoiceBackends)] = backends;
    }
    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{}, std::move(state));
    // Every emit also queues the event for the pages; with no window that delivery goes
    // nowhere, but it must exist, or the first voice event would find no queue at all.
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

    const std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop(
        g_main_loop_new(g_main_context_default(), FALSE), &g_main_loop_unref);
    std::thread reader([&app, &out, main_loop = loop.get()] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty()) {
                runtime::post_to_main([app, out, line] { out->write(run_line(app, line)); });
            }
        }
        runtime::post_to_main([main_loop] { g_main_loop_quit(main_loop); });
    });
    g_main_loop_run(loop.get());
    reader.join();
    // The voice threads are detached and run until the process ends.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}
