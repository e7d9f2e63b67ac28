#include "framework/updater/https_download.hpp"

#include "net/http_client.hpp"

#include <algorithm>

namespace devodiz::framework::updater {
namespace {

/// Time allowed for establishing the connection.
constexpr std::chrono::seconds k_connect_timeout{20};
/// Redirects followed at the most.
constexpr long k_max_redirects = 5;

}  // namespace

std::expected<std::string, std::string> download_https(const std::string& url,
                                                       const DownloadOptions& options) {
    auto client = net::HttpClient::create();
    if (!client) {
        return std::unexpected("the download could not be prepared");
    }
    std::string body;
    bool started = false;
    bool too_large = false;
    auto start = [&] {
        if (started) {
            return;
        }
        started = true;
        if (options.on_start) {
            options.on_start(client->content_length());
        }
    };
    const net::TransferSink sink{
        .on_body =
            [&](std::string_view piece) {
                start();
                if (body.size() + piece.size() > options.max_bytes) {
                    too_large = true;
                    return false;  // ends the transfer
                }
                body.append(piece);
                if (options.on_chunk) {
                    options.on_chunk(piece.size());
                }
                return true;
            },
    };
    const net::TransferPolicy policy{
        .protocols = "https",
        .max_redirects = k_max_redirects,
        .connect_timeout = k_connect_timeout,
        .stall_time = options.stall_time,
        .ca_file = options.ca_file.empty() ? std::nullopt : std::optional(options.ca_file),
        .fail_on_error_status = true,
    };
    const net::TransferEnd end = client->perform(net::HttpRequest{.url = url}, policy, sink);
    if (too_large) {
        return std::unexpected("the download from " + url + " is larger than " +
                               std::to_string(options.max_bytes) + " bytes");
    }
    if (!end.ok) {
        std::string reason = end.reason;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
            reason.pop_back();
        }
        return std::unexpected("the download from " + url + " failed: " + reason);
    }
    start();  // an empty body still announces its length
    return body;
}

}  // namespace devodiz::framework::updater
