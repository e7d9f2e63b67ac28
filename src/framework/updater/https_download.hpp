#pragma once

#include "runtime/work_limits.hpp"

#include <chrono>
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
    /// A transfer that has moved less than `k_download_stall_rate` bytes a second for this long
    /// has stalled and fails (tests shorten it).
    std::chrono::seconds stall_time = runtime::k_download_stall_time;
};

/// Fetches an https URL (redirects only to https) into memory, blocking; call it on a worker.
/// A status of 400 or more, a body above `max_bytes`, a stalled transfer or a transfer error is an
/// error with the reason. There is no overall time limit: a slow link may take long.
std::expected<std::string, std::string> download_https(const std::string& url,
                                                       const DownloadOptions& options);

}  // namespace devodiz::framework::updater
