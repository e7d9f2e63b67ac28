#include "voice/speech_library.hpp"

#include <dlfcn.h>

namespace devodiz::voice {

std::expected<std::shared_ptr<SpeechLibrary>, std::string> SpeechLibrary::open() {
    const std::string name(k_speech_library);
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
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
