#include "voice/vad_detector.hpp"

#include "text/utf8_text.hpp"
#include "voice/runtime_symbols.hpp"

namespace devodiz::voice {
namespace {

constexpr float k_threshold = 0.5f;
constexpr float k_min_silence = 0.8f;              // s
constexpr float k_min_speech = 0.25f;              // s
constexpr std::int32_t k_window_size = 512;        // samples
constexpr float k_max_speech = 30.0f;              // s
constexpr std::int32_t k_vad_sample_rate = 16000;  // Hz
constexpr std::int32_t k_vad_threads = 1;
constexpr float k_buffer_size = 60.0f;  // s

std::expected<void, std::string> bind_vad_functions(const SpeechLibrary& library,
                                                    VadDetector::Functions& f) {
    return all_bound({library.bind(f.create, "SherpaOnnxCreateVoiceActivityDetector"),
                      library.bind(f.destroy, "SherpaOnnxDestroyVoiceActivityDetector"),
                      library.bind(f.accept, "SherpaOnnxVoiceActivityDetectorAcceptWaveform"),
                      library.bind(f.detected, "SherpaOnnxVoiceActivityDetectorDetected"),
                      library.bind(f.empty, "SherpaOnnxVoiceActivityDetectorEmpty"),
                      library.bind(f.front, "SherpaOnnxVoiceActivityDetectorFront"),
                      library.bind(f.destroy_segment, "SherpaOnnxDestroySpeechSegment"),
                      library.bind(f.pop, "SherpaOnnxVoiceActivityDetectorPop"),
                      library.bind(f.clear, "SherpaOnnxVoiceActivityDetectorClear"),
                      library.bind(f.reset, "SherpaOnnxVoiceActivityDetectorReset"),
                      library.bind(f.flush, "SherpaOnnxVoiceActivityDetectorFlush")});
}

}  // namespace

std::expected<std::unique_ptr<VadDetector>, std::string> VadDetector::create(
    const std::filesystem::path& model_path) {
    auto runtime = load_speech_runtime<Functions>(bind_vad_functions);
    if (!runtime) {
        return std::unexpected(runtime.error());
    }
    const std::string model = text::utf8_lossy(model_path.native());
    // Zero means "the library's default" for every setting left out (the provider among them).
    SherpaOnnxVadModelConfig config{};
    config.silero_vad.model = model.c_str();
    config.silero_vad.threshold = k_threshold;
    config.silero_vad.min_silence_duration = k_min_silence;
    config.silero_vad.min_speech_duration = k_min_speech;
    config.silero_vad.window_size = k_window_size;
    config.silero_vad.max_speech_duration = k_max_speech;
    config.sample_rate = k_vad_sample_rate;
    config.num_threads = k_vad_threads;
    config.debug = 0;
    const SherpaOnnxVoiceActivityDetector* detector =
        runtime->functions.create(&config, k_buffer_size);
    if (!detector) {
        return std::unexpected(std::string("failed to create VAD"));
    }
    return std::unique_ptr<VadDetector>(
        new VadDetector(std::move(runtime->library), runtime->functions, detector));
}

VadDetector::~VadDetector() {
    f_.destroy(detector_);
}

void VadDetector::accept(std::span<const float> samples) {
    if (!samples.empty()) {
        f_.accept(detector_, samples.data(), static_cast<std::int32_t>(samples.size()));
    }
}

bool VadDetector::speech_in_progress() const {
    return f_.detected(detector_) != 0;
}

std::optional<std::vector<float>> VadDetector::pop_segment() {
    if (f_.empty(detector_) != 0) {
        return std::nullopt;
    }
    std::vector<float> samples;
    if (const SherpaOnnxSpeechSegment* segment = f_.front(detector_)) {
        if (segment->samples && segment->n > 0) {
            samples.assign(segment->samples, segment->samples + segment->n);
        }
        f_.destroy_segment(segment);
    }
    f_.pop(detector_);
    return samples;
}

void VadDetector::clear_and_reset() {
    f_.clear(detector_);
    f_.reset(detector_);
}

void VadDetector::flush() {
    f_.flush(detector_);
}

}  // namespace devodiz::voice
