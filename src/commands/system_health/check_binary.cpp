#include "commands/system_health/check_binary.hpp"

#include "runtime/run_captured.hpp"

#include <vector>

namespace devodiz::commands::system_health {

boost::asio::awaitable<bool> check_binary(runtime::Runtime& runtime, std::string tool) {
    std::vector<std::string> argv{"which", std::move(tool)};
    runtime::CaptureOptions options{.timeout = k_probe_limit};
    auto probe = co_await runtime::run_captured(runtime, std::move(argv), options);
    co_return probe && probe->status.code == 0;
}

}  // namespace devodiz::commands::system_health
