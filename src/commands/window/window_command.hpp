#pragma once

#include "commands/device_record.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::window {

/// A window command: runs `wlrctl` on `runtime` and always answers with a `WindowResponse`
/// record (its failures are records whose `success` is false, never error texts).
using WindowCommand = boost::asio::awaitable<DeviceRecord> (*)(runtime::Runtime& runtime,
                                                               nlohmann::json args);

}  // namespace devodiz::commands::window
