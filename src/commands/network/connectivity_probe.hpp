#pragma once

#include "commands/device_seams.hpp"

#include <boost/asio/awaitable.hpp>

#include <cstdint>
#include <string>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::network {

/// Where `connection_test` looks: a name to resolve and a TCP port to open on it.
struct ProbeTarget {
    std::string host;
    std::string lookup_port;  // only completes the host-and-port text of the lookup
    std::string connect_port;
};

/// The product's fixed public host on port 443, unless `seams` name a host or a port in their
/// place (the test build's local listener, so tests never reach out).
ProbeTarget connection_probe_target(const DeviceSeams& seams);

struct ProbeResult {
    bool dns_ok = false;
    std::uint64_t dns_ms = 0;  // ms from the start to the end of the lookup, truncated
    bool ping_ok = false;      // a TCP connection was established within the limit
};

/// Resolves the host (the system resolver, on the runtime's blocking pool, no limit of its own),
/// then, whatever the lookup gave, connects to it afresh within 5 s and closes at once. Never
/// fails: every failure is a false field.
boost::asio::awaitable<ProbeResult> probe_connectivity(runtime::Runtime& runtime,
                                                       ProbeTarget target);

}  // namespace devodiz::commands::network
