// Speech input, native side: the voice-activity detector plus the resampler on a 60 s
// recording at 48 kHz (goal: faster than 20 times real time on 2 cores), and the capture
// callback on one period (goal: under 0.5 ms per period).
//
//   taskset -c 0,1 build/…/voice_input_bench [recording.raw]
//
// The recording is raw 32-bit float mono at 48 kHz; without one, espeak-ng's speech with
// pauses between its sentences is made into one (a pure tone stands in when espeak-ng is
// missing). The detector's model is models/silero_vad.onnx beside the executable, where the
// build puts it.

#include "voice/chunk_queue.hpp"
#include "voice/mic_capture.hpp"
#include "voice/resampler.hpp"
#include "voice/vad_detector.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

using namespace devodiz::voice;

namespace {

constexpr unsigned k_rate = 48000;      // Hz
constexpr std::size_t k_period = 1024;  // frames per capture period
constexpr double k_recording_seconds = 60.0;

std::string g_recording_path;  // from the command line; read once, before the benchmarks run

std::vector<float> read_raw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

std::vector<float> make_recording() {
    std::vector<float> speech;
    if (!g_recording_path.empty()) {
        speech = read_raw(g_recording_path);
    } else {
        const std::string raw = std::filesystem::temp_directory_path() / "voice_input_bench.raw";
        const std::string command =
            "espeak-ng --stdout 'The quick brown fox jumps over the lazy dog. "
            "Open the control center, please.' 2>/dev/null | sox -t wav - -t raw -e "
            "floating-point -b 32 -r 48000 -c 1 " +
            raw + " pad 0 1 2>/dev/null";
        if (std::system(command.c_str()) == 0) {
            speech = read_raw(raw);
        }
        std::filesystem::remove(raw);
    }
    if (speech.empty()) {
        speech.resize(k_rate * 2);
        for (std::size_t i = 0; i < k_rate; ++i) {
            speech[i] =
                0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 220.0 * i / k_rate));
        }
    }
    const auto total = static_cast<std::size_t>(k_recording_seconds * k_rate);
    std::vector<float> recording(total);
    for (std::size_t i = 0; i < total; ++i) {
        recording[i] = speech[i % speech.size()];
    }
    return recording;
}

std::filesystem::path vad_model() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "models" /
           "silero_vad.onnx";
}

void BM_VadAndResamplerOn60Seconds(benchmark::State& state) {
    static const std::vector<float> recording = make_recording();
    auto detector = VadDetector::create(vad_model());
    if (!detector) {
        state.SkipWithError(detector.error().c_str());
        return;
    }
    std::size_t segments = 0;
    for (auto _ : state) {
        auto resampler = Resampler::create(k_rate, 16000);
        if (!resampler) {
            state.SkipWithError("no resampler");
            return;
        }
        (*detector)->clear_and_reset();
        for (std::size_t at = 0; at < recording.size(); at += k_period) {
            const std::size_t n = std::min(k_period, recording.size() - at);
            (*detector)->accept(resampler->resample({recording.data() + at, n}));
            while (auto segment = (*detector)->pop_segment()) {
                ++segments;
            }
        }
    }
    state.counters["segments_per_run"] =
        static_cast<double>(segments) / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = benchmark::Counter(
        k_recording_seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VadAndResamplerOn60Seconds)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureCallbackPerPeriod(benchmark::State& state) {
    const auto channels = static_cast<unsigned>(state.range(0));
    std::vector<float> period(k_period * channels);
    for (std::size_t i = 0; i < period.size(); ++i) {
        period[i] = static_cast<float>(i % 97) / 97.0f;
    }
    auto [sender, receiver] = make_chunk_queue(k_chunk_queue_capacity);
    std::size_t delivered = 0;
    for (auto _ : state) {
        deliver_period(period, channels, sender);
        if (++delivered % 1024 == 0) {
            state.PauseTiming();
            while (std::holds_alternative<Chunk>(receiver.wait_for(std::chrono::milliseconds(0)))) {
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CaptureCallbackPerPeriod)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        g_recording_path = argv[1];
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
