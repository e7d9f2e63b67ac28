#pragma once

// Our own declarations of the part of the speech runtime's C API that speech output uses, laid
// out field for field as libsherpa-onnx-c-api.so of the pinned runtime version reads them
// (third_party/speech-runtime). The library ships no header; a field out of place here would
// corrupt the configuration silently, so the offsets are pinned by static_asserts below and a
// test checks that the library reads back what we wrote. Only pointers to these are exchanged.

#include <cstddef>
#include <cstdint>

extern "C" {

struct SherpaOnnxOfflineTts;  // opaque engine

struct SherpaOnnxOfflineTtsVitsModelConfig {
    const char* model;
    const char* lexicon;
    const char* tokens;
    const char* data_dir;
    float noise_scale;
    float noise_scale_w;
    float length_scale;
    const char* dict_dir;
};

struct SherpaOnnxOfflineTtsMatchaModelConfig {
    const char* acoustic_model;
    const char* vocoder;
    const char* lexicon;
    const char* tokens;
    const char* data_dir;
    float noise_scale;
    float length_scale;
    const char* dict_dir;
};

struct SherpaOnnxOfflineTtsKokoroModelConfig {
    const char* model;
    const char* voices;
    const char* tokens;
    const char* data_dir;
    float length_scale;
    const char* dict_dir;
    const char* lexicon;
    const char* lang;
};

struct SherpaOnnxOfflineTtsKittenModelConfig {
    const char* model;
    const char* voices;
    const char* tokens;
    const char* data_dir;
    float length_scale;
};

struct SherpaOnnxOfflineTtsZipvoiceModelConfig {
    const char* tokens;
    const char* encoder;
    const char* decoder;
    const char* vocoder;
    const char* data_dir;
    const char* lexicon;
    float feat_scale;
    float t_shift;
    float target_rms;
    float guidance_scale;
};

struct SherpaOnnxOfflineTtsPocketModelConfig {
    const char* lm_flow;
    const char* lm_main;
    const char* encoder;
    const char* decoder;
    const char* text_conditioner;
    const char* vocab_json;
    const char* token_scores_json;
    std::int32_t voice_embedding_cache_capacity;
};

struct SherpaOnnxOfflineTtsSupertonicModelConfig {
    const char* duration_predictor;
    const char* text_encoder;
    const char* vector_estimator;
    const char* vocoder;
    const char* tts_json;
    const char* unicode_indexer;
    const char* voice_style;
};

struct SherpaOnnxOfflineTtsModelConfig {
    SherpaOnnxOfflineTtsVitsModelConfig vits;
    std::int32_t num_threads;
    std::int32_t debug;
    const char* provider;
    SherpaOnnxOfflineTtsMatchaModelConfig matcha;
    SherpaOnnxOfflineTtsKokoroModelConfig kokoro;
    SherpaOnnxOfflineTtsKittenModelConfig kitten;
    SherpaOnnxOfflineTtsZipvoiceModelConfig zipvoice;
    SherpaOnnxOfflineTtsPocketModelConfig pocket;
    SherpaOnnxOfflineTtsSupertonicModelConfig supertonic;
};

struct SherpaOnnxOfflineTtsConfig {
    SherpaOnnxOfflineTtsModelConfig model;
    const char* rule_fsts;
    std::int32_t max_num_sentences;
    const char* rule_fars;
    float silence_scale;
};

struct SherpaOnnxGenerationConfig {
    float silence_scale;
    float speed;
    std::int32_t sid;
    const float* reference_audio;
    std::int32_t reference_audio_len;
    std::int32_t reference_sample_rate;
    const char* reference_text;
    std::int32_t num_steps;
    const char* extra;  // JSON object text
};

struct SherpaOnnxGeneratedAudio {
    const float* samples;  // owned by the result
    std::int32_t n;
    std::int32_t sample_rate;  // Hz
};

/// Progress callback of a generation: return 0 to stop it.
using SherpaOnnxGenerateProgress = std::int32_t (*)(const float* samples, std::int32_t n,
                                                    float progress, void* arg);

using SherpaOnnxCreateOfflineTtsFn =
    const SherpaOnnxOfflineTts* (*)(const SherpaOnnxOfflineTtsConfig* config);
using SherpaOnnxDestroyOfflineTtsFn = void (*)(const SherpaOnnxOfflineTts* tts);
using SherpaOnnxOfflineTtsGenerateWithConfigFn =
    const SherpaOnnxGeneratedAudio* (*)(const SherpaOnnxOfflineTts* tts, const char* text,
                                        const SherpaOnnxGenerationConfig* config,
                                        SherpaOnnxGenerateProgress callback, void* arg);
using SherpaOnnxDestroyOfflineTtsGeneratedAudioFn = void (*)(const SherpaOnnxGeneratedAudio* audio);

}  // extern "C"

// Offsets as the library reads them (x86-64).
static_assert(sizeof(SherpaOnnxOfflineTtsVitsModelConfig) == 56);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, num_threads) == 56);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, debug) == 60);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, provider) == 64);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, matcha) == 72);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, kokoro) == 128);
static_assert(offsetof(SherpaOnnxOfflineTtsKokoroModelConfig, length_scale) == 32);
static_assert(offsetof(SherpaOnnxOfflineTtsKokoroModelConfig, lexicon) == 48);
static_assert(offsetof(SherpaOnnxOfflineTtsKokoroModelConfig, lang) == 56);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, kitten) == 192);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, zipvoice) == 232);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, pocket) == 296);
static_assert(offsetof(SherpaOnnxOfflineTtsModelConfig, supertonic) == 360);
static_assert(sizeof(SherpaOnnxOfflineTtsModelConfig) == 416);
static_assert(offsetof(SherpaOnnxOfflineTtsConfig, rule_fsts) == 416);
static_assert(offsetof(SherpaOnnxOfflineTtsConfig, max_num_sentences) == 424);
static_assert(offsetof(SherpaOnnxOfflineTtsConfig, rule_fars) == 432);
static_assert(offsetof(SherpaOnnxOfflineTtsConfig, silence_scale) == 440);
static_assert(sizeof(SherpaOnnxOfflineTtsConfig) == 448);
static_assert(offsetof(SherpaOnnxGenerationConfig, sid) == 8);
static_assert(offsetof(SherpaOnnxGenerationConfig, reference_audio) == 16);
static_assert(offsetof(SherpaOnnxGenerationConfig, reference_sample_rate) == 28);
static_assert(offsetof(SherpaOnnxGenerationConfig, reference_text) == 32);
static_assert(offsetof(SherpaOnnxGenerationConfig, num_steps) == 40);
static_assert(offsetof(SherpaOnnxGenerationConfig, extra) == 48);
static_assert(sizeof(SherpaOnnxGenerationConfig) == 56);
static_assert(offsetof(SherpaOnnxGeneratedAudio, n) == 8);
static_assert(offsetof(SherpaOnnxGeneratedAudio, sample_rate) == 12);
