#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace devodiz::runtime {

/// Cuts a byte stream into lines as they complete. A line ends at the first line feed that is
/// buffered; when none is, at the first carriage return. Each line keeps its own line end and
/// its bytes as they came (no decoding). A line that grows past `k_max_line_bytes` without an
/// end is handed on in pieces of that size, so a child that never ends a line cannot make the
/// shell buffer without limit.
class LineSplitter {
  public:
    static constexpr std::size_t k_max_line_bytes = 1024 * 1024;  // bytes

    using Sink = std::function<void(std::string line)>;

    /// Adds bytes and hands every line that is complete now to `sink`, in order.
    void feed(std::string_view bytes, const Sink& sink);
    /// Ends the stream: what is left (a last line without an end), if anything.
    void finish(const Sink& sink);

  private:
    std::string pending_;
};

}  // namespace devodiz::runtime
