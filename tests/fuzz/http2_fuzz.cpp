// HTTP/2 connection bytes after the client's connection preface, as the server receives them:
// frames of any kind and order, header blocks, bodies, resets and window updates, each write as
// small as one byte. A crash, a sanitizer report, an assertion or a hang is a finding.
#include "fuzz_api_service.hpp"
#include "server/connection_table.hpp"
#include "server/http2_connection.hpp"
#include "socket_exchange.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

using namespace devodiz;

namespace {

constexpr std::string_view k_preface = "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static boost::asio::io_context io;
    const auto client = fuzz::ClientBytes::from_fuzz_input({data, size});
    fuzz::exchange(io, client, [](server::UnixSocket socket) -> boost::asio::awaitable<void> {
        // As the server hands the connection over: on a strand, the preface already read.
        boost::system::error_code ignored;
        server::UnixSocket stranded(boost::asio::make_strand(io),
                                    boost::asio::local::stream_protocol(), socket.release(ignored));
        auto slot = std::make_shared<server::ConnectionSlot>(stranded.get_executor());
        co_await boost::asio::co_spawn(
            stranded.get_executor(),
            server::serve_http2(std::move(stranded), std::string(k_preface), io.get_executor(),
                                fuzz::fuzz_api_service(), *slot),
            boost::asio::use_awaitable);
    });
    return 0;
}
