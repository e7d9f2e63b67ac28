#include "framework/bridge_pieces.hpp"

#include <utility>

namespace devodiz::framework {

bool PiecedMessage::is_piece(std::string_view text) {
    return !text.empty() &&
           (text[0] == k_first_piece || text[0] == k_next_piece || text[0] == k_last_piece);
}

std::expected<std::optional<std::vector<std::string>>, std::string> PiecedMessage::take(
    std::string_view piece, std::string_view token) {
    const char mark = piece.empty() ? '\0' : piece[0];
    if (!is_piece(piece) || piece.substr(1, token.size()) != token) {
        // Not from this view's bridge script (a frame without the token): the message it might
        // have broken into stays as it is.
        return std::unexpected("The bridge is not available in this frame");
    }
    const std::string_view text = piece.substr(1 + token.size());
    if (mark == k_first_piece) {
        // A message left unfinished by a page that has gone is dropped here.
        texts_.clear();
        size_ = 0;
        open_ = true;
    } else if (!open_) {
        return std::unexpected("Malformed bridge message");
    }
    if (text.size() > limit_ - size_) {
        const std::size_t so_far = size_ + text.size();
        texts_ = {};
        size_ = 0;
        open_ = false;
        return std::unexpected("A bridge message may carry at most " + std::to_string(limit_) +
                               " bytes; this one reached " + std::to_string(so_far) +
                               " bytes and was refused");
    }
    // Kept apart, not appended: growing one buffer would copy the message again and again on the
    // main thread.
    texts_.emplace_back(text);
    size_ += text.size();
    if (mark != k_last_piece) {
        return std::optional<std::vector<std::string>>();
    }
    open_ = false;
    size_ = 0;
    return std::optional<std::vector<std::string>>(std::exchange(texts_, {}));
}

}  // namespace devodiz::framework
