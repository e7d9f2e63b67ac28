#include "framework/bridge_pieces.hpp"

#include <utility>

namespace devodiz::framework {

bool PiecedMessage::is_piece(std::string_view text) {
    return !text.empty() &&
           (text[0] == k_first_piece || text[0] == k_next_piece || text[0] == k_last_piece);
}

std::expected<std::optional<std::string>, std::string> PiecedMessage::take(std::string_view piece,
                                                                           std::string_view token) {
    const char mark = piece.empty() ? '\0' : piece[0];
    if (!is_piece(piece) || piece.substr(1, token.size()) != token) {
        // Not from this view's bridge script (a frame without the token): the message it might
        // have broken into stays as it is.
        return std::unexpected("The bridge is not available in this frame");
    }
    const std::string_view text = piece.substr(1 + token.size());
    if (mark == k_first_piece) {
        // A message left unfinished by a page that has gone is dropped here.
        text_.clear();
        open_ = true;
    } else if (!open_) {
        return std::unexpected("Malformed bridge message");
    }
    if (text.size() > limit_ - text_.size()) {
        const std::size_t so_far = text_.size() + text.size();
        text_ = std::string();
        open_ = false;
        return std::unexpected("A bridge message may carry at most " + std::to_string(limit_) +
                               " bytes; this one reached " + std::to_string(so_far) +
                               " bytes and was refused");
    }
    text_.append(text);
    if (mark != k_last_piece) {
        return std::optional<std::string>();
    }
    open_ = false;
    return std::optional<std::string>(std::exchange(text_, std::string()));
}

}  // namespace devodiz::framework
