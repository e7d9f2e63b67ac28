#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devodiz::text {

/// Decodes bytes as UTF-8, writing U+FFFD for every invalid sequence (one replacement per
/// maximal ill-formed subpart, the common practice of decoders). Never fails.
std::string utf8_lossy(std::string_view bytes);

/// The same for bytes the caller gives up: valid text, the usual case, comes back as it is,
/// without a copy.
std::string utf8_lossy_owned(std::string&& bytes);

/// Whether `bytes` are well-formed UTF-8 throughout (no overlong form, surrogate or code point
/// past U+10FFFF), so that `utf8_lossy` would give them back unchanged.
bool is_utf8(std::string_view bytes);

/// One character of a text and the bytes it takes.
struct Utf8Char {
    char32_t code;
    std::size_t length;  // bytes, at least 1
};

/// The character that starts at byte `at` (< text.size()). Bytes that form no character read as
/// U+FFFD, one maximal ill-formed subpart at a time, as `utf8_lossy` replaces them.
Utf8Char decode_char_at(std::string_view text, std::size_t at);

/// Turns a byte stream into text pieces that never split a character. Invalid bytes become
/// U+FFFD as soon as they are seen; only a tail that may still complete a character is held back
/// until the next bytes arrive.
class Utf8PieceDecoder {
  public:
    /// Adds bytes and returns the text that is complete now (possibly empty).
    std::string take(std::string_view bytes);
    /// Ends the stream: the held-back tail, if any, as replacement characters.
    std::string finish();
    /// Forgets the held-back tail without sending it.
    void discard() { pending_.clear(); }

  private:
    std::string pending_;  // at most 3 bytes of an unfinished character
};

}  // namespace devodiz::text
