#pragma once

#include "bridge/host_command.hpp"
#include "window_tracker/shared.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace devodiz::window_tracker {

using WindowOperation = std::expected<void, std::string> (*)(imp::Shared& table, std::uint32_t id);

/// Runs `operation` on the window of the call's "id": null on success, else the operation's
/// error text as the rejection.
bridge::CommandResult on_window(WindowOperation operation, const bridge::CommandCall& call);

}  // namespace devodiz::window_tracker
