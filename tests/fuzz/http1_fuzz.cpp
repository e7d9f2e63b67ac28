// HTTP/1 request bytes on one shell API connection: pipelined requests, chunked and
// length-framed bodies, "100-continue", early closes, each write as small as one byte. Every
// answer begins with a status line; a crash, a sanitizer report, an assertion or a hang is a
// finding.
#include "fuzz_api_service.hpp"
#include "server/connection_table.hpp"
#include "server/http1_connection.hpp"
#include "socket_exchange.hpp"

#include <cstdlib>
#include <memory>

using namespace devodiz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static boost::asio::io_context io;
    const auto client = fuzz::ClientBytes::from_fuzz_input({data, size});
    const std::string answer =
        fuzz::exchange(io, client, [](server::UnixSocket socket) -> boost::asio::awaitable<void> {
            // As the server hands a connection over: with its slot in the connection table.
            auto slot = std::make_shared<server::ConnectionSlot>(socket.get_executor());
            co_await server::serve_http1(socket, std::string(), fuzz::fuzz_api_service(), *slot);
        });
    if (!answer.empty() && !answer.starts_with("HTTP/1.1 ") && !answer.starts_with("HTTP/1.0 ")) {
        std::abort();  // bytes that are not an answer went out first
    }
    return 0;
}
