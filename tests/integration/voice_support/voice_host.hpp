// What the voice test hosts share: their line protocol on stdout, the command runner that
// stands in for the dispatcher, and an application without windows that reports every voice
// event as a line.

#pragma once

#include "framework/app_core.hpp"
#include "voice/voice_backends.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace devodiz::voice_host {

/// The monotonic clock in milliseconds, the clock of Python's time.monotonic().
double now_ms();

/// Writes one JSON object per line on stdout, stamped with "t" (now_ms()), whole lines only
/// whichever thread writes.
class LineWriter {
  public:
    void write(nlohmann::json line);

  private:
    std::mutex mutex_;
};

enum class HandlerTiming { untimed, timed };

/// Runs one stdin line, {"cmd": name, "args": {...}}, through the real command table, argument
/// decoder and the voice area's synchronous handler: {"reply": value} or {"error": text}, with
/// "us" (the time the handler took) when `timing` asks for it.
nlohmann::json run_line(const framework::AppHandle& app, const std::string& line,
                        HandlerTiming timing);

/// An application without windows holding fresh voice state and `backends` (none: the
/// shell's own), whose voice events `out` writes as {"event": name, "payload": value}.
std::shared_ptr<framework::AppCore> make_voice_app(std::shared_ptr<voice::VoiceBackends> backends,
                                                   const std::shared_ptr<LineWriter>& out);

/// Ends the host once stdin is closed. The voice threads are detached and run until the
/// process ends, so no destructor may run after this point.
[[noreturn]] void exit_host();

}  // namespace devodiz::voice_host
