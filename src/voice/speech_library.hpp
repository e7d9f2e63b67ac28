#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace devodiz::voice {

/// The speech runtime's C library, found beside the executable (the executable's RPATH is
/// $ORIGIN) and opened at run time, so a missing library is a voice error and never a failed
/// start of the shell.
inline constexpr std::string_view k_speech_library = "libsherpa-onnx-c-api.so";

class SpeechLibrary {
  public:
    /// Opens the library; the error is the loader's own text.
    static std::expected<std::shared_ptr<SpeechLibrary>, std::string> open();
    ~SpeechLibrary();
    SpeechLibrary(const SpeechLibrary&) = delete;
    SpeechLibrary& operator=(const SpeechLibrary&) = delete;

    /// The address of an exported function, or an error naming the missing symbol.
    std::expected<void*, std::string> symbol(const char* name) const;

    /// Fills `function` with the exported function `name`.
    template <class Function>
    std::expected<void, std::string> bind(Function& function, const char* name) const {
        auto address = symbol(name);
        if (!address) {
            return std::unexpected(address.error());
        }
        function = reinterpret_cast<Function>(*address);
        return {};
    }

  private:
    explicit SpeechLibrary(void* handle) : handle_(handle) {}
    void* handle_;  // owned dlopen handle
};

}  // namespace devodiz::voice
