// The agent's event stream body as the shell cuts it into event lines, and the lossy UTF-8
// decoding of streamed text. However the bytes are split into reads, the lines (and the decoded
// text) must be the same as for the whole body at once; every line is valid UTF-8, trimmed,
// not blank, holds no line feed and is no keep-alive line.
#include "agent_client/event_lines.hpp"
#include "text/utf8_text.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace devodiz;

namespace {

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Read sizes of 1 to 16 bytes, from a small generator seeded by the input's first byte.
std::vector<std::string_view> reads_of(std::string_view body, unsigned seed) {
    std::vector<std::string_view> reads;
    while (!body.empty()) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t n = 1 + (seed >> 16) % 16;
        reads.push_back(body.substr(0, n));
        body.remove_prefix(std::min(n, body.size()));
    }
    return reads;
}

std::vector<std::string> lines_of(const std::vector<std::string_view>& reads) {
    std::vector<std::string> lines;
    agent_client::EventLineSplitter splitter;
    for (std::string_view read : reads) {
        splitter.feed(read, [&](std::string line) { lines.push_back(std::move(line)); });
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto reads = reads_of(body, data[0]);

    const std::vector<std::string> whole = lines_of({body});
    check(lines_of(reads) == whole);
    for (const std::string& line : whole) {
        check(!line.empty() && line.find('\n') == std::string::npos);
        check(text::utf8_lossy(line) == line);
        check(!agent_client::is_heartbeat_line(line));
        check(line.front() != ' ' && line.back() != ' ' && line.back() != '\r');
    }

    text::Utf8PieceDecoder decoder;
    std::string pieces;
    for (std::string_view read : reads) {
        const std::string piece = decoder.take(read);
        check(text::utf8_lossy(piece) == piece);
        pieces += piece;
    }
    pieces += decoder.finish();
    check(pieces == text::utf8_lossy(body));
    return 0;
}
