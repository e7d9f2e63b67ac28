#pragma once

#include "runtime/work_limits.hpp"

#include <curl/curl.h>

namespace devodiz::runtime {

/// Hands a long transfer's stall watch to `progress` (called with `data` at least once a second
/// while it runs, also when nothing arrives; it ends the transfer by returning non-zero) and
/// keeps its connection alive with TCP probes, so a peer that is gone is noticed even while no
/// byte is due. The watch is the caller's (`TransferStall`): the library's own low-speed limit
/// judges an average of the last seconds, so a fast start hides a stall that follows it.
inline void watch_for_stalls(CURL* curl, curl_xferinfo_callback progress, void* data) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, data);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPIDLE,
                     static_cast<long>(k_download_keepalive_idle.count()));
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPINTVL,
                     static_cast<long>(k_download_keepalive_interval.count()));
}

}  // namespace devodiz::runtime
