#include "voice/speech_library.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace devodiz::voice {

std::expected<std::shared_ptr<SpeechLibrary>, std::string> SpeechLibrary::open() {
    const std::string name(k_speech_library);
    // The copy beside the executable, by its full path when it is there: the loader searches
    // the run path of the object that calls dlopen, and under a sanitizer that is the
    // sanitizer's runtime, not this executable.
    std::error_code error;
    const auto beside = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / name;
    const bool found = !error && std::filesystem::exists(beside, error);
    void* handle = dlopen(found ? beside.c_str() : name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return std::unexpected(why ? std::string(why) : "cannot open " + name);
    }
    return std::shared_ptr<SpeechLibrary>(new SpeechLibrary(handle));
}

SpeechLibrary::~SpeechLibrary() {
    // The runtime starts threads of its own that may outlive every engine: never unload it.
    (void)handle_;
}

std::expected<void*, std::string> SpeechLibrary::symbol(const char* name) const {
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        return std::unexpected(std::string(k_speech_library) + " has no function " + name);
    }
    return address;
}

}  // namespace devodiz::voice
