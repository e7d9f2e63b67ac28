#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace devodiz::framework::updater {

/// How a download is made. Certificates and host names are always verified; `ca_file` only
/// replaces the set of trusted authorities (the test build points it at its own authority).
struct DownloadOptions {
    std::string ca_file;                                         // empty: the system's authorities
    std::uint64_t max_bytes = 0;                                 // the body may not be larger
    std::function<void(std::optional<std::uint64_t>)> on_start;  // announced length, if any
    std::function<void(std::size_t)> on_chunk;                   // each piece as it arrives
};

/// Fetches an https URL (redirects only to https) into memory, blocking; call it on a worker.
/// A status of 400 or more, a body above `max_bytes` or a transfer error is an error with the
/// reason.
std::expected<std::string, std::string> download_https(const std::string& url,
                                                       const DownloadOptions& options);

}  // namespace devodiz::framework::updater
