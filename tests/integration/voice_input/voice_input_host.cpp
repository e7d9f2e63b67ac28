// The voice commands as the dispatcher runs them (the real table, decoder and handlers) on an
// application without windows, driven line by line for the speech-input tests: the real
// microphone capture, voice-activity detector and resampler, with a recognizer that can be
// swapped for a counting one.
//
//   voice_input_host [--recognizer count|runtime]
//
// stdin:  one JSON object per line, {"cmd": name, "args": {...}}.
// stdout: one JSON object per line: {"t": ms, "reply": value} or {"t": ms, "error": text} for
//         each command, {"t": ms, "event": name, "payload": value} for each voice event, and
//         {"t": ms, "event": "segment", "payload": samples} for each segment the counting
//         recognizer is given. "t" is the monotonic clock in milliseconds (Python's
//         time.monotonic()).
//
// The counting recognizer answers "  heard N samples \n" for a segment of N samples (the
// white space shows that the transcript is trimmed). Speech output uses a tone engine: a text
// "tone:MS" plays MS milliseconds of a 440 Hz sine at 24 kHz.

#include "framework/app_core.hpp"
#include "lib/command_args.hpp"
#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"
#include "voice/voice_backends.hpp"
#include "voice/voice_events.hpp"
#include "voice/voice_shared.hpp"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <numbers>
#include <string>

using namespace devodiz;
using nlohmann::json;

namespace {

constexpr int k_tone_rate = 24000;  // Hz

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

class CountingRecognizer final : public voice::SpeechRecognizer {
  public:
    explicit CountingRecognizer(std::shared_ptr<LineWriter> out) : out_(std::move(out)) {}
    std::optional<std::string> transcribe(std::span<const float> samples) override {
        out_->write({{"event", "segment"}, {"payload", samples.size()}});
        return "  heard " + std::to_string(samples.size()) + " samples \n";
    }

  private:
    std::shared_ptr<LineWriter> out_;
};

class ToneEngine final : public voice::TtsEngine {
  public:
    std::optional<voice::SynthesizedSpeech> generate(const std::string& text,
                                                     const voice::SpeechSettings&) override {
        voice::SynthesizedSpeech speech;
        speech.sample_rate = k_tone_rate;
        if (text.rfind("tone:", 0) != 0) {
            return speech;
        }
        const int count = k_tone_rate * std::stoi(text.substr(5)) / 1000;
        speech.samples.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            speech.samples[static_cast<std::size_t>(i)] = static_cast<float>(
                0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * i / k_tone_rate));
        }
        return speech;
    }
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
    auto result = std::get<lib::SyncHandler>(*slot)(call);
    if (!result) {
        return {{"error", result.error()}};
    }
    return {{"reply", json::parse(result->dump())}};
}

}  // namespace

int main(int argc, char** argv) {
    const bool runtime_recognizer =
        argc >= 3 && std::string(argv[1]) == "--recognizer" && std::string(argv[2]) == "runtime";
    auto out = std::make_shared<LineWriter>();

    std::unordered_map<std::type_index, std::shared_ptr<void>> state;
    state[typeid(voice::VoiceShared)] = std::make_shared<voice::VoiceShared>();
    auto backends = std::make_shared<voice::VoiceBackends>();
    backends->tts_engine = [](const std::filesystem::path&)
        -> std::expected<std::unique_ptr<voice::TtsEngine>, std::string> {
        return std::make_unique<ToneEngine>();
    };
    if (!runtime_recognizer) {
        backends->stt_recognizer = [out](const std::filesystem::path&)
            -> std::expected<std::unique_ptr<voice::SpeechRecognizer>, std::string> {
            return std::make_unique<CountingRecognizer>(out);
        };
    }
    state[typeid(voice::VoiceBackends)] = backends;
    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{}, std::move(state));
    // Events also go to the pages through the delivery queue; this application has none, so
    // the queue drops what it is given (the listeners below see every event).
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

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty()) {
            out->write(run_line(app, line));
        }
    }
    // The voice threads are detached and run until the process ends.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(0);
}
