#pragma once

#include "commands/device_record.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::display {

/// A display command: runs its tools on `runtime` and always answers with a `DisplayResponse`
/// record (its failures are records whose `success` is false, never error texts).
using DisplayCommand = boost::asio::awaitable<DeviceRecord> (*)(runtime::Runtime& runtime,
                                                                nlohmann::json args);

}  // namespace devodiz::commands::display
