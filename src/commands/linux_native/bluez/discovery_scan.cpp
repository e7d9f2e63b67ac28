#include "commands/linux_native/bluez/bluez_bus_work.hpp"
#include "commands/linux_native/bluez/bluez_lookups.hpp"
#include "commands/linux_native/bluez/bluez_operations.hpp"
#include "commands/linux_native/bluez/bluez_texts.hpp"
#include "commands/linux_native/bluez/chosen_adapter.hpp"
#include "commands/linux_native/bluez/device_json.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <optional>

namespace devodiz::commands::linux_native::bluez {
namespace {

namespace asio = boost::asio;

/// The scan's adapter handle, kept across the wait with the connection: BlueZ ties a discovery
/// to the connection that started it.
struct ScanSession {
    std::optional<BluezAdapterProxy> adapter;
};

/// Opens the adapter, powers it on unless it reads powered, and starts discovery. An answer
/// means the scan ends here.
std::optional<Native> start_discovery(SystemBus& bus, ScanSession& session) {
    auto adapter = chosen_adapter(bus);
    if (!adapter) {
        return std::move(adapter.error());
    }
    session.adapter.emplace(std::move(*adapter));
    // A refused power-on or discovery still gives the devices BlueZ already knows, and nothing
    // waits for the adapter to come up.
    if (!session.adapter->powered().value_or(false)) {
        (void)session.adapter->set_powered(true);
    }
    (void)session.adapter->start_discovery();
    return std::nullopt;
}

/// Stops discovery (a refusal is ignored) and lists every device BlueZ holds now, under any
/// adapter, whether or not it answered this scan.
Native list_found(SystemBus& bus, ScanSession& session) {
    (void)session.adapter->stop_discovery();
    nlohmann::json devices = nlohmann::json::array();
    for (const auto& path : bt_devices(bus)) {
        if (auto record = device_json(bus, path)) {
            devices.push_back(std::move(*record));
        }
    }
    const std::string count = std::to_string(devices.size());
    return Native::ok("**Bluetooth Scan** (" + count + " devices found)",
                      nlohmann::json{{"devices", std::move(devices)}});
}

}  // namespace

NativeTask scan_bluetooth(runtime::Runtime& runtime, std::chrono::seconds wait) {
    dbus::BusSession<ScanSession> session(runtime, k_bluez);
    std::optional<Native> answer = co_await session.start(start_discovery);
    if (!answer) {
        // The wait holds no thread: the task is parked on the timer.
        asio::steady_timer timer(co_await asio::this_coro::executor);
        timer.expires_after(wait);
        co_await timer.async_wait(asio::use_awaitable);
        answer = co_await session.step(list_found);
    }
    co_await session.close();
    co_return std::move(*answer);
}

}  // namespace devodiz::commands::linux_native::bluez
