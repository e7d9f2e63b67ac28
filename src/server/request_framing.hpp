#pragma once

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/fields.hpp>
#include <boost/system/error_code.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace devodiz::server {

/// Whether the request names a transfer coding other than "chunked", the only one the server
/// reads. Such a body cannot be read, and Beast would take "gzip, chunked" for plain chunked.
bool has_unsupported_transfer_coding(const boost::beast::http::fields& header);

/// What reading a chunked request body with Beast's parser needs beyond the parser itself.
///
/// The parser buffers a chunk line, and the trailers, until their end however long they get;
/// it waits for a CRLF that a line ended by a bare LF never brings; and once it has seen the
/// last chunk's line it asserts that every later `put` hands it at least five bytes: true when a
/// data chunk came first (its CRLF leads), not for an empty body arriving a byte at a time. The
/// caller keeps to all three with `may_parse` and `check_lines`.
class ChunkedBodyCheck {
  public:
    /// Counts the chunk sizes the parser announces; `parser` must not outlive this.
    template <class Parser>
    void watch(Parser& parser) {
        parser.on_chunk_header(on_chunk_header_);
    }

    /// Whether the parser, having taken `body_size` bytes of body, stands inside chunk data.
    bool in_data(std::size_t body_size) const { return body_size < announced_; }

    /// Whether `unconsumed` (what the parser has not taken, outside chunk data) may be handed to
    /// it: the shortest rest of a chunked body, "0\r\n\r\n", is five bytes.
    static bool may_parse(std::string_view unconsumed) { return unconsumed.size() >= 5; }

    /// Refuses what the parser would wait on for ever: bytes outside chunk data (a chunk line or
    /// the trailers) past `k_max_header_bytes`, or a line ended by a bare LF.
    static boost::system::error_code check_lines(std::string_view unconsumed);

  private:
    struct OnChunkHeader {
        std::uint64_t& announced;
        void operator()(std::uint64_t size, boost::beast::string_view,
                        boost::system::error_code&) const {
            announced += size;
        }
    };

    std::uint64_t announced_ = 0;  // bytes, the sum of the chunk sizes so far
    OnChunkHeader on_chunk_header_{announced_};
};

}  // namespace devodiz::server
