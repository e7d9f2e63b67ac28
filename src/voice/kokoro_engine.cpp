#include "voice/kokoro_engine.hpp"

#include "voice/runtime_symbols.hpp"
#include "voice/sherpa_tts_api.hpp"

namespace devodiz::voice {
namespace {

constexpr std::int32_t k_tts_threads = 2;
constexpr std::int32_t k_max_num_sentences = 1;
constexpr float k_length_scale = 1.0f;
constexpr float k_silence_scale = 0.2f;
constexpr std::int32_t k_num_steps = 5;
constexpr const char* k_no_extra_options = "{}";

struct TtsFunctions {
    SherpaOnnxCreateOfflineTtsFn create = nullptr;
    SherpaOnnxDestroyOfflineTtsFn destroy = nullptr;
    SherpaOnnxOfflineTtsGenerateWithConfigFn generate = nullptr;
    SherpaOnnxDestroyOfflineTtsGeneratedAudioFn destroy_audio = nullptr;
};

std::expected<void, std::string> bind_tts_functions(const SpeechLibrary& library, TtsFunctions& f) {
    return all_bound({library.bind(f.create, "SherpaOnnxCreateOfflineTts"),
                      library.bind(f.destroy, "SherpaOnnxDestroyOfflineTts"),
                      library.bind(f.generate, "SherpaOnnxOfflineTtsGenerateWithConfig"),
                      library.bind(f.destroy_audio, "SherpaOnnxDestroyOfflineTtsGeneratedAudio")});
}

class KokoroEngine final : public TtsEngine {
  public:
    KokoroEngine(std::shared_ptr<SpeechLibrary> library, TtsFunctions functions,
                 const SherpaOnnxOfflineTts* tts)
        : library_(std::move(library)), f_(functions), tts_(tts) {}
    ~KokoroEngine() override { f_.destroy(tts_); }

    std::optional<SynthesizedSpeech> generate(const std::string& text,
                                              const SpeechSettings& settings) override {
        SherpaOnnxGenerationConfig config{};
        config.silence_scale = k_silence_scale;
        config.speed = settings.speed;
        config.sid = settings.sid;
        config.reference_audio = nullptr;
        config.reference_audio_len = 0;
        config.reference_sample_rate = 0;
        config.reference_text = nullptr;
        config.num_steps = k_num_steps;
        config.extra = k_no_extra_options;
        const SherpaOnnxGeneratedAudio* audio =
            f_.generate(tts_, text.c_str(), &config, nullptr, nullptr);
        if (!audio) {
            return std::nullopt;
        }
        SynthesizedSpeech speech;
        if (audio->samples && audio->n > 0) {
            speech.samples.assign(audio->samples, audio->samples + audio->n);
        }
        speech.sample_rate = audio->sample_rate;
        f_.destroy_audio(audio);
        return speech;
    }

  private:
    std::shared_ptr<SpeechLibrary> library_;
    TtsFunctions f_;
    const SherpaOnnxOfflineTts* tts_;  // owned, destroyed with f_.destroy
};

}  // namespace

std::string build_tts(const std::filesystem::path& model_dir, const std::string& file) {
    return model_file_text(model_dir, file);
}

std::expected<std::unique_ptr<TtsEngine>, std::string> create_kokoro_engine(
    const std::filesystem::path& model_dir) {
    auto runtime = load_speech_runtime<TtsFunctions>(bind_tts_functions);
    if (!runtime) {
        return std::unexpected(runtime.error());
    }
    const std::string model = build_tts(model_dir, "model.onnx");
    const std::string voices = build_tts(model_dir, "voices.bin");
    const std::string tokens = build_tts(model_dir, "tokens.txt");
    const std::string data_dir = build_tts(model_dir, "espeak-ng-data");

    // Zero means "the library's default" for every setting left out.
    SherpaOnnxOfflineTtsConfig config{};
    config.model.kokoro.model = model.c_str();
    config.model.kokoro.voices = voices.c_str();
    config.model.kokoro.tokens = tokens.c_str();
    config.model.kokoro.data_dir = data_dir.c_str();
    config.model.kokoro.length_scale = k_length_scale;
    config.model.num_threads = k_tts_threads;
    config.model.debug = 0;
    config.max_num_sentences = k_max_num_sentences;
    config.silence_scale = 0.0f;
    const SherpaOnnxOfflineTts* tts = runtime->functions.create(&config);
    if (!tts) {
        return std::unexpected(std::string("failed to create Kokoro TTS"));
    }
    return std::make_unique<KokoroEngine>(std::move(runtime->library), runtime->functions, tts);
}

}  // namespace devodiz::voice
