#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::framework {

/// An answer longer than this goes to the page in pieces of at most this many bytes. The
/// engine copies a reply several times on its way to the page (its own string, the serialised
/// value, the message to the web process), so a whole answer of 40 MiB took the shell up by
/// 150 MiB; piece by piece, only the answer itself and the copies of one piece are held.
inline constexpr std::size_t k_answer_piece_bytes = 1024 * 1024;  // bytes

/// The long answers one page has not taken yet. A page takes its answers at once, but a page
/// that never does must not make the shell hold them for good: this many bytes at most (a few
/// whole-file reads at their limit), and everything is dropped when the page is left.
inline constexpr std::size_t k_held_answer_bytes = 192 * 1024 * 1024;  // bytes

/// The answers of one view that go to its page in pieces: `hold` keeps an answer and tells the
/// page how many pieces to ask for; `take` hands out the next one and lets the answer go with
/// its last piece. Pieces end on character boundaries, so each is valid UTF-8 when the answer
/// is. Main thread only.
class AnswerPieces {
  public:
    struct Held {
        std::uint32_t id;
        std::uint32_t count;  // pieces to ask for
    };

    explicit AnswerPieces(std::size_t piece_bytes = k_answer_piece_bytes,
                          std::size_t limit = k_held_answer_bytes)
        : piece_bytes_(piece_bytes), limit_(limit) {}

    /// Whether `text` is long enough to go in pieces.
    bool wants_pieces(std::string_view text) const { return text.size() > piece_bytes_; }

    /// Keeps `text` until its pieces are taken; refused with a clear text when the page's
    /// untaken answers would pass the limit (nothing is held then).
    std::expected<Held, std::string> hold(std::string text);

    /// The next piece of answer `id`, valid until the next call on this object. An id that is
    /// not held (taken already, dropped, or never given) is refused with a clear text.
    std::expected<std::string_view, std::string> take(std::uint32_t id);

    /// Drops every answer not yet taken (the page has been left).
    void clear();

    std::size_t held_bytes() const { return held_bytes_; }

  private:
    struct Answer {
        std::string text;
        std::vector<std::size_t> ends;  // where each piece ends
        std::size_t next = 0;           // the piece to hand out next
    };

    std::size_t piece_bytes_;
    std::size_t limit_;
    std::map<std::uint32_t, Answer> answers_;
    std::size_t held_bytes_ = 0;
    std::uint32_t next_id_ = 1;
    std::string last_;  // the answer whose last piece went out, kept until the next call
};

}  // namespace devodiz::framework
