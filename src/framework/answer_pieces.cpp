#include "framework/answer_pieces.hpp"

#include <algorithm>
#include <utility>

namespace devodiz::framework {
namespace {

/// A byte inside a UTF-8 character, after its first.
bool continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::expected<AnswerPieces::Held, std::string> AnswerPieces::hold(std::string text) {
    if (text.size() > limit_ - std::min(limit_, held_bytes_)) {
        return std::unexpected("the answer is " + std::to_string(text.size()) +
                               " bytes, more than the page may leave untaken (" +
                               std::to_string(limit_) + " bytes, less the " +
                               std::to_string(held_bytes_) + " it has not taken yet)");
    }
    Answer answer;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(at + piece_bytes_, text.size());
        if (end < text.size()) {
            // Back to the first byte of the character there, so no piece cuts one; more
            // continuation bytes than a character has (invalid text) are cut where they are.
            std::size_t start = end;
            for (int back = 0; back < 3 && start > at + 1 && continues(text[start]); ++back) {
                --start;
            }
            if (!continues(text[start])) {
                end = start;
            }
        }
        answer.ends.push_back(end);
        at = end;
    }
    const auto count = static_cast<std::uint32_t>(answer.ends.size());
    held_bytes_ += text.size();
    answer.text = std::move(text);
    const std::uint32_t id = next_id_++;
    if (next_id_ == 0) {
        next_id_ = 1;
    }
    answers_.insert_or_assign(id, std::move(answer));
    return Held{id, count};
}

std::expected<std::string_view, std::string> AnswerPieces::take(std::uint32_t id) {
    std::string().swap(last_);
    auto it = answers_.find(id);
    if (it == answers_.end()) {
        return std::unexpected("the answer " + std::to_string(id) +
                               " is not held: taken already, or its page was left");
    }
    Answer& answer = it->second;
    const std::size_t begin = answer.next == 0 ? 0 : answer.ends[answer.next - 1];
    const std::size_t end = answer.ends[answer.next];
    answer.next += 1;
    if (answer.next < answer.ends.size()) {
        return std::string_view(answer.text).substr(begin, end - begin);
    }
    held_bytes_ -= answer.text.size();
    last_ = std::move(answer.text);
    answers_.erase(it);
    return std::string_view(last_).substr(begin, end - begin);
}

void AnswerPieces::clear() {
    answers_.clear();
    held_bytes_ = 0;
    std::string().swap(last_);
}

}  // namespace devodiz::framework
