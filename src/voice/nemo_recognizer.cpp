#include "voice/nemo_recognizer.hpp"

#include "voice/runtime_symbols.hpp"
#include "voice/sherpa_stt_api.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::voice {
namespace {

constexpr std::int32_t k_recognizer_threads = 4;
constexpr std::int32_t k_recognizer_sample_rate = 16000;  // Hz
constexpr std::int32_t k_feature_dim = 80;
constexpr const char* k_model_type = "nemo_transducer";

struct RecognizerFunctions {
    SherpaOnnxCreateOfflineRecognizerFn create = nullptr;
    SherpaOnnxDestroyOfflineRecognizerFn destroy = nullptr;
    SherpaOnnxCreateOfflineStreamFn create_stream = nullptr;
    SherpaOnnxDestroyOfflineStreamFn destroy_stream = nullptr;
    SherpaOnnxAcceptWaveformOfflineFn accept = nullptr;
    SherpaOnnxDecodeOfflineStreamFn decode = nullptr;
    SherpaOnnxGetOfflineStreamResultAsJsonFn result_json = nullptr;
    SherpaOnnxDestroyOfflineStreamResultJsonFn destroy_json = nullptr;
};

std::expected<void, std::string> bind_recognizer_functions(const SpeechLibrary& library,
                                                           RecognizerFunctions& f) {
    return all_bound({library.bind(f.create, "SherpaOnnxCreateOfflineRecognizer"),
                      library.bind(f.destroy, "SherpaOnnxDestroyOfflineRecognizer"),
                      library.bind(f.create_stream, "SherpaOnnxCreateOfflineStream"),
                      library.bind(f.destroy_stream, "SherpaOnnxDestroyOfflineStream"),
                      library.bind(f.accept, "SherpaOnnxAcceptWaveformOffline"),
                      library.bind(f.decode, "SherpaOnnxDecodeOfflineStream"),
                      library.bind(f.result_json, "SherpaOnnxGetOfflineStreamResultAsJson"),
                      library.bind(f.destroy_json, "SherpaOnnxDestroyOfflineStreamResultJson")});
}

class NemoRecognizer final : public SpeechRecognizer {
  public:
    NemoRecognizer(std::shared_ptr<SpeechLibrary> library, RecognizerFunctions functions,
                   const SherpaOnnxOfflineRecognizer* recognizer)
        : library_(std::move(library)), f_(functions), recognizer_(recognizer) {}
    ~NemoRecognizer() override { f_.destroy(recognizer_); }
    NemoRecognizer(const NemoRecognizer&) = delete;
    NemoRecognizer& operator=(const NemoRecognizer&) = delete;

    std::optional<std::string> transcribe(std::span<const float> samples) override {
        // A fresh stream per segment, released whatever the result.
        const SherpaOnnxOfflineStream* stream = f_.create_stream(recognizer_);
        if (!stream) {
            return std::nullopt;
        }
        f_.accept(stream, k_recognizer_sample_rate, samples.data(),
                  static_cast<std::int32_t>(samples.size()));
        f_.decode(recognizer_, stream);
        std::optional<std::string> text;
        if (const char* json = f_.result_json(stream)) {
            const auto result = nlohmann::json::parse(json, nullptr, false);
            if (result.is_object() && result.contains("text") && result["text"].is_string()) {
                text = result["text"].get<std::string>();
            }
            f_.destroy_json(json);
        }
        f_.destroy_stream(stream);
        return text;
    }

  private:
    std::shared_ptr<SpeechLibrary> library_;
    RecognizerFunctions f_;
    const SherpaOnnxOfflineRecognizer* recognizer_;  // owned, destroyed with f_.destroy
};

}  // namespace

std::string build_recognizer(const std::filesystem::path& model_dir, const std::string& file) {
    return model_file_text(model_dir, file);
}

std::expected<std::unique_ptr<SpeechRecognizer>, std::string> create_nemo_recognizer(
    const std::filesystem::path& model_dir) {
    auto runtime = load_speech_runtime<RecognizerFunctions>(bind_recognizer_functions);
    if (!runtime) {
        return std::unexpected(runtime.error());
    }
    const std::string encoder = build_recognizer(model_dir, "encoder.int8.onnx");
    const std::string decoder = build_recognizer(model_dir, "decoder.int8.onnx");
    const std::string joiner = build_recognizer(model_dir, "joiner.int8.onnx");
    const std::string tokens = build_recognizer(model_dir, "tokens.txt");

    // Zero means "the library's default" for every setting left out (greedy search, CPU).
    SherpaOnnxOfflineRecognizerConfig config{};
    config.feat_config.sample_rate = k_recognizer_sample_rate;
    config.feat_config.feature_dim = k_feature_dim;
    config.model_config.transducer.encoder = encoder.c_str();
    config.model_config.transducer.decoder = decoder.c_str();
    config.model_config.transducer.joiner = joiner.c_str();
    config.model_config.tokens = tokens.c_str();
    config.model_config.num_threads = k_recognizer_threads;
    config.model_config.debug = 0;
    config.model_config.model_type = k_model_type;
    const SherpaOnnxOfflineRecognizer* recognizer = runtime->functions.create(&config);
    if (!recognizer) {
        return std::unexpected(std::string("failed to create STT recognizer"));
    }
    return std::make_unique<NemoRecognizer>(std::move(runtime->library), runtime->functions,
                                            recognizer);
}

}  // namespace devodiz::voice
