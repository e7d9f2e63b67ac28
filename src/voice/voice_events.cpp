#include "voice/voice_events.hpp"

#include <cstdio>
#include <string>

namespace devodiz::voice {

void emit_flag(const framework::AppHandle& app, std::string_view event, bool value) {
    (void)app.emit(event, nlohmann::json(value));
}

void emit_text(const framework::AppHandle& app, std::string_view event, std::string_view text) {
    nlohmann::json payload = nlohmann::json::object();
    payload["text"] = std::string(text);
    (void)app.emit(event, payload);
}

void log_voice_line(std::string_view message) {
    // One write per line, so lines of the two voice threads never interleave.
    const std::string line = "[voice] " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void emit_error(const framework::AppHandle& app, std::string_view message) {
    log_voice_line(message);
    emit_text(app, k_event_error, message);
}

}  // namespace devodiz::voice
