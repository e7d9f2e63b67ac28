#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::framework {

/// The most text one bridge message may carry when the page sends it in pieces. The pieces are
/// held until the last one comes, so this bounds what one page can make the shell hold; no call
/// of the interface comes near it.
inline constexpr std::size_t k_pieced_message_limit = 256 * 1024 * 1024;  // bytes

/// A bridge message the page sends in pieces: the engine hands each message to the main thread
/// as one string, converted there, so a message of a megabyte would hold the main thread for
/// tens of milliseconds. A piece is a string of its mark (`k_first_piece`, `k_next_piece` or
/// `k_last_piece`), the view's token, then the piece's text; the texts of a first piece, the next
/// pieces and a last piece make one message. Main thread only.
class PiecedMessage {
  public:
    static constexpr char k_first_piece = '\x01';
    static constexpr char k_next_piece = '\x02';
    static constexpr char k_last_piece = '\x03';

    explicit PiecedMessage(std::size_t limit = k_pieced_message_limit) : limit_(limit) {}

    /// Whether `text` is a piece rather than a whole message (which is JSON text).
    static bool is_piece(std::string_view text);

    /// Takes one piece: the texts of all pieces once the last one came (joined by the caller,
    /// off the main thread), nothing while more are to come. A piece without the token, one that
    /// follows no first piece, or one that takes the message past the limit is refused with a
    /// clear text, and the message so far is dropped.
    std::expected<std::optional<std::vector<std::string>>, std::string> take(
        std::string_view piece, std::string_view token);

  private:
    std::size_t limit_;
    std::vector<std::string> texts_;  // the message so far
    std::size_t size_ = 0;            // bytes in texts_
    bool open_ = false;
};

}  // namespace devodiz::framework
