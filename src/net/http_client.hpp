#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devodiz::net {

/// What one user of the client allows its transfers; each user keeps its own. Certificates and
/// host names are always verified.
struct TransferPolicy {
    /// The schemes allowed, also after a redirect ("https", "http,https").
    std::string protocols = "https";
    /// Redirects followed at the most; 0: none is followed.
    long max_redirects = 0;
    /// Time allowed for establishing each connection; 0: the library's default.
    std::chrono::milliseconds connect_timeout{0};
    /// When set, a transfer that moves fewer than `runtime::k_download_stall_rate` bytes a second
    /// for this long fails as stalled (at least a second), and its connection is kept alive with
    /// TCP probes. Unset: no stall watch.
    std::optional<std::chrono::seconds> stall_time;
    /// When set, replaces the system's trusted authorities.
    std::optional<std::string> ca_file;
    /// An answer of status 400 or more is a failure of the transfer.
    bool fail_on_error_status = false;
    /// Asks for every content encoding the library decodes, and hands on the decoded body.
    bool decode_content = false;
};

/// One request.
struct HttpRequest {
    std::string url;
    /// Unset: GET, or POST with a body. "HEAD" asks for no body.
    std::optional<std::string> method;
    std::vector<std::string> header_lines;  // "Name: value", or "Name;" for an empty value
    std::optional<std::string> body;        // sent as it is
    std::optional<std::string> user_agent;
};

/// Where a transfer's bytes go, on the thread that performs it. A callback returning false (or
/// throwing: the text becomes the end's reason) ends the transfer at once.
struct TransferSink {
    /// Each line of every head (redirects and interim answers included), with its line end.
    std::function<bool(std::string_view line)> on_header_line;
    /// Each piece of the final answer's body as it arrives.
    std::function<bool(std::string_view piece)> on_body;
    /// Asked at least once a second while the transfer runs, also when nothing arrives.
    std::function<bool()> keep_going;
};

/// How a transfer ended.
struct TransferEnd {
    bool ok = false;        // the library reported no error
    bool stalled = false;   // the stall watch ended it
    bool stopped = false;   // a callback of the sink ended it
    std::string reason;     // what went wrong, in the library's words (or the stall's)
    std::string code_text;  // the library's short text for its result code
};

/// One handle of the transfer library, for the requests of one user one after another (a second
/// request may reuse the first one's connection). Blocking: run it on a worker.
class HttpClient {
  public:
    /// Readies the library once for the whole process. Its set-up is not thread-safe on every
    /// build: a user calls this on the main thread before its workers start; `create` calls it
    /// too.
    static void init_library();
    /// Fails with the library's text when no handle can be made.
    static std::expected<HttpClient, std::string> create();

    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;
    ~HttpClient();

    /// Performs `request` under `policy`, handing what arrives to `sink`.
    TransferEnd perform(const HttpRequest& request, const TransferPolicy& policy,
                        const TransferSink& sink);

    /// The status of the answer being read (the last one whose head arrived); 0 before any.
    long status() const;
    /// The address of the answer being read, after the redirects followed so far.
    std::string effective_url() const;
    /// The body length the answer announced, if it did.
    std::optional<std::uint64_t> content_length() const;

  private:
    struct Handle;
    explicit HttpClient(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

/// The text the client gives a stalled transfer, with the window it judged over.
std::string stall_reason(std::chrono::seconds window);

}  // namespace devodiz::net
