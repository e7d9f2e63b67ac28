#pragma once

namespace devodiz::voice {

/// A message to the "voice-stt" thread: begin a listening session, or end it (speech still
/// pending is transcribed first).
enum class SttCtl { Start, Stop };

}  // namespace devodiz::voice
