#include "commands/bluetooth/system_bus_work.hpp"

#include "commands/bluetooth/bluetooth_texts.hpp"
#include "runtime/runtime.hpp"

namespace devodiz::commands::bluetooth {

NativeTask with_system_bus(runtime::Runtime& runtime, const BusWork& work) {
    auto job = [&work]() -> Native {
        auto bus = linux_native::SystemBus::open();
        if (!bus) {
            return bus_failure(k_bus_unavailable, bus.error());
        }
        return work(*bus);  // the connection closes here, still on the pool thread
    };
    co_return co_await runtime.spawn_blocking(job);
}

}  // namespace devodiz::commands::bluetooth
