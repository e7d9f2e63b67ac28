#include "agent_client/event_lines.hpp"

#include "text/utf8_text.hpp"
#include "text/white_space.hpp"

namespace devodiz::agent_client {
namespace {

void emit_line(std::string_view raw, const EventLineSplitter::LineSink& sink) {
    const std::string decoded = text::utf8_lossy(raw);
    const std::string_view line = text::trim_white_space(decoded);
    if (line.empty() || is_heartbeat_line(line)) {
        return;
    }
    sink(std::string(line));
}

}  // namespace

bool is_heartbeat_line(std::string_view line) {
    return line.find(R"("type": "heartbeat")") != std::string_view::npos ||
           line.find(R"("type":"heartbeat")") != std::string_view::npos;
}

void EventLineSplitter::feed(std::string_view bytes, const LineSink& sink) {
    for (;;) {
        const std::size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            partial_.append(bytes);
            return;
        }
        if (partial_.empty()) {
            emit_line(bytes.substr(0, lf), sink);
        } else {
            partial_.append(bytes.substr(0, lf));
            emit_line(partial_, sink);
            partial_.clear();
        }
        bytes.remove_prefix(lf + 1);
    }
}

}  // namespace devodiz::agent_client
