#pragma once

// Our own declarations of the part of the speech runtime's C API that speech input uses: the
// voice-activity detector, the offline recognizer and the linear resampler, laid out field for
// field as libsherpa-onnx-c-api.so of the pinned runtime version reads them
// (third_party/speech-runtime). The library ships no header; a field out of place would corrupt
// the configuration silently, so the offsets are pinned by static_asserts below, checked
// against the configuration the library prints back in its debug mode. Every setting we leave
// out is zero, which the library reads as "use the default".

#include <cstddef>
#include <cstdint>

extern "C" {

struct SherpaOnnxVoiceActivityDetector;  // opaque
struct SherpaOnnxOfflineRecognizer;      // opaque
struct SherpaOnnxOfflineStream;          // opaque
struct SherpaOnnxLinearResampler;        // opaque

// ---- voice-activity detection

struct SherpaOnnxSileroVadModelConfig {
    const char* model;
    float threshold;
    float min_silence_duration;  // s
    float min_speech_duration;   // s
    std::int32_t window_size;    // samples
    float max_speech_duration;   // s
};

struct SherpaOnnxTenVadModelConfig {
    const char* model;
    float threshold;
    float min_silence_duration;
    float min_speech_duration;
    std::int32_t window_size;
    float max_speech_duration;
};

struct SherpaOnnxVadModelConfig {
    SherpaOnnxSileroVadModelConfig silero_vad;
    std::int32_t sample_rate;  // Hz
    std::int32_t num_threads;
    const char* provider;
    std::int32_t debug;
    SherpaOnnxTenVadModelConfig ten_vad;
};

struct SherpaOnnxSpeechSegment {
    std::int32_t start;    // index of the first sample
    const float* samples;  // owned by the segment
    std::int32_t n;
};

using SherpaOnnxCreateVoiceActivityDetectorFn =
    const SherpaOnnxVoiceActivityDetector* (*)(const SherpaOnnxVadModelConfig* config,
                                               float buffer_size_in_seconds);
using SherpaOnnxDestroyVoiceActivityDetectorFn = void (*)(const SherpaOnnxVoiceActivityDetector*);
using SherpaOnnxVoiceActivityDetectorAcceptWaveformFn =
    void (*)(const SherpaOnnxVoiceActivityDetector*, const float* samples, std::int32_t n);
using SherpaOnnxVoiceActivityDetectorQueryFn =
    std::int32_t (*)(const SherpaOnnxVoiceActivityDetector*);  // Empty, Detected
using SherpaOnnxVoiceActivityDetectorActionFn =
    void (*)(const SherpaOnnxVoiceActivityDetector*);  // Pop, Clear, Reset, Flush
using SherpaOnnxVoiceActivityDetectorFrontFn =
    const SherpaOnnxSpeechSegment* (*)(const SherpaOnnxVoiceActivityDetector*);
using SherpaOnnxDestroySpeechSegmentFn = void (*)(const SherpaOnnxSpeechSegment*);

// ---- offline recognition

struct SherpaOnnxFeatureConfig {
    std::int32_t sample_rate;  // Hz
    std::int32_t feature_dim;
};

struct SherpaOnnxOfflineTransducerModelConfig {
    const char* encoder;
    const char* decoder;
    const char* joiner;
};

struct SherpaOnnxOfflineParaformerModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineNemoEncDecCtcModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineWhisperModelConfig {
    const char* encoder;
    const char* decoder;
    const char* language;
    const char* task;
    std::int32_t tail_paddings;
    std::int32_t enable_token_timestamps;
    std::int32_t enable_segment_timestamps;
};

struct SherpaOnnxOfflineTdnnModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineSenseVoiceModelConfig {
    const char* model;
    const char* language;
    std::int32_t use_itn;
};

struct SherpaOnnxOfflineMoonshineModelConfig {
    const char* preprocessor;
    const char* encoder;
    const char* uncached_decoder;
    const char* cached_decoder;
    const char* merged_decoder;
};

struct SherpaOnnxOfflineFireRedAsrModelConfig {
    const char* encoder;
    const char* decoder;
};

struct SherpaOnnxOfflineDolphinModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineZipformerCtcModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineCanaryModelConfig {
    const char* encoder;
    const char* decoder;
    const char* src_lang;
    const char* tgt_lang;
    std::int32_t use_pnc;
};

struct SherpaOnnxOfflineWenetCtcModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineOmnilingualAsrCtcModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineMedAsrCtcModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineFunASRNanoModelConfig {
    const char* encoder_adaptor;
    const char* llm;
    const char* embedding;
    const char* tokenizer;
    const char* system_prompt;
    const char* user_prompt;
    std::int32_t max_new_tokens;
    float temperature;
    float top_p;
    std::int32_t seed;
    const char* language;
    std::int32_t itn;
    const char* hotwords;
};

struct SherpaOnnxOfflineFireRedAsrCtcModelConfig {
    const char* model;
};

struct SherpaOnnxOfflineQwen3ASRModelConfig {
    const char* conv_frontend;
    const char* encoder;
    const char* decoder;
    const char* tokenizer;
    std::int32_t max_total_len;
    std::int32_t max_new_tokens;
    float temperature;
    float top_p;
    std::int32_t seed;
    const char* hotwords;
};

struct SherpaOnnxOfflineCohereTranscribeModelConfig {
    const char* encoder;
    const char* decoder;
    const char* language;
    std::int32_t use_punct;
    std::int32_t use_itn;
};

struct SherpaOnnxOfflineModelConfig {
    SherpaOnnxOfflineTransducerModelConfig transducer;
    SherpaOnnxOfflineParaformerModelConfig paraformer;
    SherpaOnnxOfflineNemoEncDecCtcModelConfig nemo_ctc;
    SherpaOnnxOfflineWhisperModelConfig whisper;
    SherpaOnnxOfflineTdnnModelConfig tdnn;
    const char* tokens;
    std::int32_t num_threads;
    std::int32_t debug;
    const char* provider;
    const char* model_type;
    const char* modeling_unit;
    const char* bpe_vocab;
    const char* telespeech_ctc;
    SherpaOnnxOfflineSenseVoiceModelConfig sense_voice;
    SherpaOnnxOfflineMoonshineModelConfig moonshine;
    SherpaOnnxOfflineFireRedAsrModelConfig fire_red_asr;
    SherpaOnnxOfflineDolphinModelConfig dolphin;
    SherpaOnnxOfflineZipformerCtcModelConfig zipformer_ctc;
    SherpaOnnxOfflineCanaryModelConfig canary;
    SherpaOnnxOfflineWenetCtcModelConfig wenet_ctc;
    SherpaOnnxOfflineOmnilingualAsrCtcModelConfig omnilingual;
    SherpaOnnxOfflineMedAsrCtcModelConfig medasr;
    SherpaOnnxOfflineFunASRNanoModelConfig funasr_nano;
    SherpaOnnxOfflineFireRedAsrCtcModelConfig fire_red_asr_ctc;
    SherpaOnnxOfflineQwen3ASRModelConfig qwen3_asr;
    SherpaOnnxOfflineCohereTranscribeModelConfig cohere_transcribe;
};

struct SherpaOnnxOfflineLMConfig {
    const char* model;
    float scale;
};

struct SherpaOnnxHomophoneReplacerConfig {
    const char* dict_dir;
    const char* lexicon;
    const char* rule_fsts;
};

struct SherpaOnnxOfflineRecognizerConfig {
    SherpaOnnxFeatureConfig feat_config;
    SherpaOnnxOfflineModelConfig model_config;
    SherpaOnnxOfflineLMConfig lm_config;
    const char* decoding_method;
    std::int32_t max_active_paths;
    const char* hotwords_file;
    float hotwords_score;
    const char* rule_fsts;
    const char* rule_fars;
    float blank_penalty;
    SherpaOnnxHomophoneReplacerConfig hr;
};

using SherpaOnnxCreateOfflineRecognizerFn =
    const SherpaOnnxOfflineRecognizer* (*)(const SherpaOnnxOfflineRecognizerConfig* config);
using SherpaOnnxDestroyOfflineRecognizerFn = void (*)(const SherpaOnnxOfflineRecognizer*);
using SherpaOnnxCreateOfflineStreamFn =
    const SherpaOnnxOfflineStream* (*)(const SherpaOnnxOfflineRecognizer*);
using SherpaOnnxDestroyOfflineStreamFn = void (*)(const SherpaOnnxOfflineStream*);
using SherpaOnnxAcceptWaveformOfflineFn = void (*)(const SherpaOnnxOfflineStream*,
                                                   std::int32_t sample_rate, const float* samples,
                                                   std::int32_t n);
using SherpaOnnxDecodeOfflineStreamFn = void (*)(const SherpaOnnxOfflineRecognizer*,
                                                 const SherpaOnnxOfflineStream*);
/// The result as JSON text (its "text" field is the transcript), owned by the caller.
using SherpaOnnxGetOfflineStreamResultAsJsonFn = const char* (*)(const SherpaOnnxOfflineStream*);
using SherpaOnnxDestroyOfflineStreamResultJsonFn = void (*)(const char* json);

// ---- linear resampling

struct SherpaOnnxResampleOut {
    const float* samples;  // owned by the result
    std::int32_t n;
};

using SherpaOnnxCreateLinearResamplerFn =
    const SherpaOnnxLinearResampler* (*)(std::int32_t samp_rate_in_hz,
                                         std::int32_t samp_rate_out_hz, float filter_cutoff_hz,
                                         std::int32_t num_zeros);
using SherpaOnnxDestroyLinearResamplerFn = void (*)(const SherpaOnnxLinearResampler*);
using SherpaOnnxLinearResamplerResampleFn =
    const SherpaOnnxResampleOut* (*)(const SherpaOnnxLinearResampler*, const float* input,
                                     std::int32_t input_dim, std::int32_t flush);
using SherpaOnnxLinearResamplerResampleFreeFn = void (*)(const SherpaOnnxResampleOut*);

}  // extern "C"

// Offsets as the library reads them (x86-64).
static_assert(offsetof(SherpaOnnxSileroVadModelConfig, threshold) == 8);
static_assert(offsetof(SherpaOnnxSileroVadModelConfig, window_size) == 20);
static_assert(offsetof(SherpaOnnxSileroVadModelConfig, max_speech_duration) == 24);
static_assert(sizeof(SherpaOnnxSileroVadModelConfig) == 32);
static_assert(offsetof(SherpaOnnxVadModelConfig, sample_rate) == 32);
static_assert(offsetof(SherpaOnnxVadModelConfig, num_threads) == 36);
static_assert(offsetof(SherpaOnnxVadModelConfig, provider) == 40);
static_assert(offsetof(SherpaOnnxVadModelConfig, debug) == 48);
static_assert(offsetof(SherpaOnnxVadModelConfig, ten_vad) == 56);
static_assert(sizeof(SherpaOnnxVadModelConfig) == 88);
static_assert(offsetof(SherpaOnnxSpeechSegment, samples) == 8);
static_assert(offsetof(SherpaOnnxSpeechSegment, n) == 16);

static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, model_config) == 8);
static_assert(sizeof(SherpaOnnxOfflineWhisperModelConfig) == 48);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, tdnn) == 88);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, tokens) == 96);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, num_threads) == 104);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, debug) == 108);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, model_type) == 120);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, sense_voice) == 152);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, moonshine) == 176);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, canary) == 248);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, funasr_nano) == 312);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, fire_red_asr_ctc) == 400);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, qwen3_asr) == 408);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, cohere_transcribe) == 472);
static_assert(sizeof(SherpaOnnxOfflineModelConfig) == 504);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, lm_config) == 512);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, decoding_method) == 528);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, hotwords_file) == 544);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, rule_fsts) == 560);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, blank_penalty) == 576);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, hr) == 584);
static_assert(sizeof(SherpaOnnxOfflineRecognizerConfig) == 608);
static_assert(offsetof(SherpaOnnxResampleOut, n) == 8);
