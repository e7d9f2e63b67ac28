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

#include "../voice_support/voice_host.hpp"
#include "voice/voice_backends.hpp"

#include <cmath>
#include <iostream>
#include <numbers>
#include <string>

using namespace devodiz;
using voice_host::LineWriter;

namespace {

constexpr int k_tone_rate = 24000;  // Hz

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

}  // namespace

int main(int argc, char** argv) {
    const bool runtime_recognizer =
        argc >= 3 && std::string(argv[1]) == "--recognizer" && std::string(argv[2]) == "runtime";
    auto out = std::make_shared<LineWriter>();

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
    const auto core = voice_host::make_voice_app(std::move(backends), out);
    const framework::AppHandle app = core->handle();

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty()) {
            out->write(voice_host::run_line(app, line, voice_host::HandlerTiming::untimed));
        }
    }
    voice_host::exit_host();
}
