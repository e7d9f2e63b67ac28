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

#include "../voice_support/voice_host.hpp"
#include "runtime/main_thread.hpp"
#include "voice/voice_backends.hpp"

#include <glib.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <numbers>
#include <string>
#include <thread>

using namespace devodiz;
using voice_host::LineWriter;

namespace {

constexpr int k_tone_rate = 24000;  // Hz, the rate of the speech models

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

}  // namespace

int main(int argc, char** argv) {
    const bool tone =
        !(argc >= 3 && std::string(argv[1]) == "--engine" && std::string(argv[2]) == "runtime");
    auto out = std::make_shared<LineWriter>();

    std::shared_ptr<voice::VoiceBackends> backends;
    if (tone) {
        backends = std::make_shared<voice::VoiceBackends>();
        backends->tts_engine = [out](const std::filesystem::path&)
            -> std::expected<std::unique_ptr<voice::TtsEngine>, std::string> {
            return std::make_unique<ToneEngine>(out);
        };
    }
    const auto core = voice_host::make_voice_app(std::move(backends), out);
    const framework::AppHandle app = core->handle();

    const std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop(
        g_main_loop_new(g_main_context_default(), FALSE), &g_main_loop_unref);
    std::thread reader([&app, &out, main_loop = loop.get()] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty()) {
                runtime::post_to_main([app, out, line] {
                    out->write(voice_host::run_line(app, line, voice_host::HandlerTiming::timed));
                });
            }
        }
        runtime::post_to_main([main_loop] { g_main_loop_quit(main_loop); });
    });
    g_main_loop_run(loop.get());
    reader.join();
    voice_host::exit_host();
}
