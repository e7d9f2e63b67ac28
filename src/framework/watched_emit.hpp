#pragma once

#include "framework/app.hpp"
#include "framework/delivery_queue.hpp"

#include <nlohmann/json.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace devodiz::framework {

/// Sends an event like `AppHandle::emit`; `taken` is let go once every page it went to has run
/// it (at once when it went to none), so a producer can keep pace with the pages. With `watch`,
/// each page's delivery is also decided and followed on its own (`DeliveryWatch`). Any thread;
/// never waits.
std::expected<void, std::string> emit_watched(const AppHandle& app, std::string_view name,
                                              nlohmann::json payload, TakenNotice taken,
                                              std::shared_ptr<DeliveryWatch> watch = nullptr);

}  // namespace devodiz::framework
