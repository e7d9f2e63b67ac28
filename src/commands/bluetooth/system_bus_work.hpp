#pragma once

#include "commands/linux_native/native.hpp"
#include "commands/linux_native/system_bus.hpp"

#include <boost/asio/awaitable.hpp>

#include <functional>

namespace devodiz::runtime {
class Runtime;
}

namespace devodiz::commands::bluetooth {

using linux_native::Native;
using linux_native::SystemBus;
using NativeTask = boost::asio::awaitable<Native>;
/// Bus work of one command; it runs on the blocking pool and may block there.
using BusWork = std::function<Native(SystemBus&)>;

/// Runs `work` on the runtime's blocking pool with a system bus connection of its own, opened
/// just before and closed right after on the same thread, so no task thread waits for the bus.
/// When the connection cannot be opened, answers "D-Bus system bus unavailable: {}" without
/// running `work`. `work` must outlive the call (pass a named object, not a temporary).
NativeTask with_system_bus(runtime::Runtime& runtime, const BusWork& work);

}  // namespace devodiz::commands::bluetooth
