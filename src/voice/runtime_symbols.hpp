#pragma once

#include "voice/speech_library.hpp"

#include <expected>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace devodiz::voice {

/// The outcome of a list of `SpeechLibrary::bind` calls: the first missing symbol's error, in
/// the order of the list, or success when every function was found.
std::expected<void, std::string> all_bound(
    std::initializer_list<std::expected<void, std::string>> results);

/// The speech runtime opened, with the table of functions an engine takes from it. The engine
/// keeps `library` for as long as it calls `functions`.
template <class Functions>
struct LoadedRuntime {
    std::shared_ptr<SpeechLibrary> library;
    Functions functions;
};

/// Opens the speech runtime and fills a `Functions` table with `bind(library, table)`. Errors:
/// "cannot load the speech runtime: " followed by the loader's text or the missing symbol.
template <class Functions, class Bind>
std::expected<LoadedRuntime<Functions>, std::string> load_speech_runtime(Bind bind) {
    auto library = SpeechLibrary::open();
    if (!library) {
        return std::unexpected("cannot load the speech runtime: " + library.error());
    }
    Functions functions;
    if (auto bound = bind(**library, functions); !bound) {
        return std::unexpected("cannot load the speech runtime: " + bound.error());
    }
    return LoadedRuntime<Functions>{std::move(*library), functions};
}

/// A model file's path as the runtime is given it: `model_dir` joined with `file`, as text,
/// with bytes that are not UTF-8 replaced.
std::string model_file_text(const std::filesystem::path& model_dir, const std::string& file);

}  // namespace devodiz::voice
