#include "commands/linux_native/dbus/bus_work.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace devodiz::commands::linux_native::dbus {

NativeTask with_system_bus(runtime::Runtime& runtime, BusArea area, const BusWork& work) {
    const auto deadline = SystemBus::Clock::now() + area.deadline;
    auto job = [&work, deadline]() -> Native {
        auto bus = SystemBus::open(deadline);
        if (!bus) {
            return bus_failure(k_bus_unavailable, bus.error());
        }
        return work(*bus);  // the connection closes here, still on the lane's thread
    };
    try {
        co_return co_await runtime.spawn_blocking(area.lane, job);
    } catch (const runtime::LaneFull& full) {
        co_return Native::err(full.what());
    }
}

NativeTask with_awaited_bus(runtime::Runtime& runtime, BusArea area, const AwaitedBusWork& work) {
    const auto deadline = SystemBus::Clock::now() + area.deadline;
    auto opening = [deadline] { return SystemBus::open(deadline); };
    std::optional<SystemBus> bus;
    try {
        auto opened = co_await runtime.spawn_blocking(area.lane, opening);
        if (!opened) {
            co_return bus_failure(k_bus_unavailable, opened.error());
        }
        bus.emplace(std::move(*opened));
    } catch (const runtime::LaneFull& full) {
        co_return Native::err(full.what());
    }
    Native answer = co_await boost::asio::co_spawn(runtime.connection_executor(), work(*bus),
                                                   boost::asio::use_awaitable);
    // Closing flushes what is still queued for the bus: on the lane, like the opening.
    auto closing = [&bus] { bus.reset(); };
    try {
        co_await runtime.spawn_blocking(area.lane, closing);
    } catch (const runtime::LaneFull&) {
        closing();
    }
    co_return answer;
}

}  // namespace devodiz::commands::linux_native::dbus
