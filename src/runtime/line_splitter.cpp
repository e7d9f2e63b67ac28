#include "runtime/line_splitter.hpp"

namespace devodiz::runtime {

void LineSplitter::feed(std::string_view bytes, const Sink& sink) {
    pending_.append(bytes);
    std::size_t start = 0;
    for (;;) {
        const std::string_view rest(pending_.data() + start, pending_.size() - start);
        std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            end = rest.find('\r');
        }
        if (end == std::string_view::npos) {
            if (rest.size() < k_max_line_bytes) {
                break;
            }
            end = k_max_line_bytes - 1;
        }
        sink(std::string(rest.substr(0, end + 1)));
        start += end + 1;
    }
    pending_.erase(0, start);
}

void LineSplitter::finish(const Sink& sink) {
    if (!pending_.empty()) {
        sink(std::move(pending_));
        pending_.clear();
    }
}

}  // namespace devodiz::runtime
