#include "commands/linux_native/bus_work.hpp"

namespace devodiz::commands::linux_native {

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

}  // namespace devodiz::commands::linux_native
