#include "commands/display/display_set_brightness.hpp"

#include "commands/display/display_options.hpp"
#include "commands/linux_native/set_brightness.hpp"
#include "runtime/runtime.hpp"

#include <algorithm>

namespace devodiz::commands::display {
namespace {

constexpr std::int64_t k_default_level = 50;  // %

}  // namespace

boost::asio::awaitable<DeviceRecord> display_set_brightness(runtime::Runtime& runtime,
                                                            nlohmann::json args) {
    const std::int64_t level =
        std::clamp<std::int64_t>(integer_option(args, "level").value_or(k_default_level), 0, 100);
    const linux_native::Native outcome =
        co_await runtime.spawn_blocking([level] { return linux_native::set_brightness(level); });
    co_return outcome.to_record();
}

}  // namespace devodiz::commands::display
