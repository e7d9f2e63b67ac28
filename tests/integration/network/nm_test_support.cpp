#include "nm_test_support.hpp"

#include "commands/device_command.hpp"
#include "server/device_command_runner.hpp"
#include "testing/environment_seams.hpp"

#include <sdbus-c++/Message.h>
#include <sdbus-c++/Types.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace devodiz::test {

namespace asio = boost::asio;
using commands::linux_native::dbus::BusProxy;
using commands::linux_native::dbus::BusValue;
using commands::linux_native::dbus::SystemBus;
using namespace std::chrono_literals;

// ------------------------------------------------------------------------------- PrivateBus

PrivateBus::PrivateBus() {
    int out = -1;
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--config-file=" PRIVATE_BUS_CONFIG,
                                 "--nofork", "--print-address=1"},
        std::vector<std::string>{}, &out);
    std::string line;
    char c = 0;
    while (::read(out, &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    ::close(out);
    if (line.empty()) {
        throw std::runtime_error("dbus-daemon gave no address");
    }
    address_ = line;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateBus::~PrivateBus() {
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

// ----------------------------------------------------------------------- MockNetworkManager

namespace {

constexpr const char* k_nm = "org.freedesktop.NetworkManager";

/// The fixture's own connection lives as long as the mock, and each of its calls must be
/// answered by the end of this; longer than ctest gives any test of the suite, so only a mock
/// that hangs ever meets it, and the test then fails instead of waiting for ever.
constexpr std::chrono::minutes k_fixture_bus_lifetime{10};

SystemBus open_bus() {
    auto bus = SystemBus::open(SystemBus::Clock::now() + k_fixture_bus_lifetime);
    if (!bus) {
        throw std::runtime_error("cannot reach the private bus: " + bus.error().text());
    }
    return std::move(*bus);
}

BusProxy proxy_on(SystemBus& bus, const std::string& destination, const std::string& path,
                  const std::string& interface) {
    auto proxy =
        BusProxy::create(bus, destination, path, interface, BusProxy::Reads::each_from_the_bus);
    if (!proxy) {
        throw std::runtime_error(proxy.error().text());
    }
    return std::move(*proxy);
}

std::vector<BusValue> checked(
    std::expected<std::vector<BusValue>, commands::linux_native::dbus::BusError> reply,
    const std::string& what) {
    if (!reply) {
        throw std::runtime_error(what + " failed: " + reply.error().text());
    }
    return std::move(*reply);
}

void append_profile(sdbus::MethodCall& m, const std::string& id, const std::string& type) {
    m.openContainer("{sa{sv}}");
    m.openDictEntry("sa{sv}");
    m << std::string("connection");
    m.openContainer("{sv}");
    for (const auto& [key, value] : {std::pair{"id", id}, std::pair{"type", type}}) {
        m.openDictEntry("sv");
        m << std::string(key);
        m.openVariant("s");
        m << value;
        m.closeVariant();
        m.closeDictEntry();
    }
    m.closeContainer();
    m.closeDictEntry();
    m.closeContainer();
}

}  // namespace

MockNetworkManager::MockNetworkManager(const PrivateBus& bus) {
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                                 NM_TEMPLATE, "--logfile", "/dev/null"},
        std::vector<std::string>{"DBUS_SYSTEM_BUS_ADDRESS=" + bus.address()});
    bus_.emplace(open_bus());
    auto daemon =
        proxy_on(*bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus");
    const bool up = wait_until(
        [&] {
            auto owned =
                daemon.call("NameHasOwner", [](sdbus::MethodCall& m) { m << std::string(k_nm); });
            return owned && owned->size() == 1 && owned->front().boolean() == true;
        },
        20s);
    if (!up) {
        throw std::runtime_error("the NetworkManager mock did not come up");
    }
    mock_.emplace(proxy_on(*bus_, k_nm, "/org/freedesktop", "org.freedesktop.DBus.Mock"));
}

MockNetworkManager::~MockNetworkManager() {
    mock_.reset();
    bus_.reset();
    process_.reset();
}

std::vector<BusValue> MockNetworkManager::control(const std::string& method,
                                                  const BusProxy::ArgumentWriter& arguments) {
    return checked(mock_->call(method, arguments), "The mock's " + method);
}

void MockNetworkManager::reset() {
    control("Reset");
}

std::string MockNetworkManager::add_device(const std::string& name, const std::string& interface,
                                           std::uint32_t type, std::uint32_t state,
                                           const std::string& hw_address) {
    return *control("AddDevice",
                    [&](sdbus::MethodCall& m) {
                        m << name << interface << type << state << hw_address;
                    })
                .front()
                .object_path();
}

std::string MockNetworkManager::add_access_point(const std::string& device, const std::string& name,
                                                 const std::string& ssid_bytes,
                                                 std::uint8_t strength, std::uint32_t flags,
                                                 std::uint32_t wpa, std::uint32_t rsn) {
    return *control("AddRawAccessPoint",
                    [&](sdbus::MethodCall& m) {
                        m << sdbus::ObjectPath(device) << name
                          << std::vector<std::uint8_t>(ssid_bytes.begin(), ssid_bytes.end())
                          << strength << flags << wpa << rsn;
                    })
                .front()
                .object_path();
}

void MockNetworkManager::set_active_access_point(const std::string& device,
                                                 const std::string& access_point) {
    control("SetActiveAccessPoint", [&](sdbus::MethodCall& m) {
        m << sdbus::ObjectPath(device) << sdbus::ObjectPath(access_point);
    });
}

void MockNetworkManager::set_ip4_config(const std::string& device,
                                        const std::vector<std::string>& addresses,
                                        const std::string& gateway) {
    control("SetIp4Config", [&](sdbus::MethodCall& m) {
        m << sdbus::ObjectPath(device) << addresses << std::uint32_t{24} << gateway;
    });
}

void MockNetworkManager::set_device_state(const std::string& device, std::uint32_t state) {
    control("SetDeviceState",
            [&](sdbus::MethodCall& m) { m << sdbus::ObjectPath(device) << state; });
}

void MockNetworkManager::drop_property(const std::string& path, const std::string& interface,
                                       const std::string& name) {
    control("DropProperty",
            [&](sdbus::MethodCall& m) { m << sdbus::ObjectPath(path) << interface << name; });
}

void MockNetworkManager::remove_object(const std::string& path) {
    control("RemoveObject", [&](sdbus::MethodCall& m) { m << sdbus::ObjectPath(path); });
}

void MockNetworkManager::vanish_after_listing(const std::string& device,
                                              const std::vector<std::string>& access_points) {
    std::vector<sdbus::ObjectPath> paths(access_points.begin(), access_points.end());
    control("VanishAfterListing",
            [&](sdbus::MethodCall& m) { m << sdbus::ObjectPath(device) << paths; });
}

void MockNetworkManager::set_wireless_enabled(bool on) {
    control("SetProperty", [&](sdbus::MethodCall& m) {
        m << std::string("/org/freedesktop/NetworkManager") << std::string(k_nm)
          << std::string("WirelessEnabled");
        m.openVariant("b");
        m << on;
        m.closeVariant();
    });
}

void MockNetworkManager::set_scan_error(const std::string& device, const std::string& error_name) {
    control("SetScanError",
            [&](sdbus::MethodCall& m) { m << sdbus::ObjectPath(device) << error_name; });
}

std::uint32_t MockNetworkManager::scan_requests(const std::string& device) {
    return *control("GetScanRequests",
                    [&](sdbus::MethodCall& m) { m << sdbus::ObjectPath(device); })
                .front()
                .u32();
}

void MockNetworkManager::set_disconnect_delay(const std::string& device, std::uint32_t delay_ms) {
    control("SetDisconnectDelay",
            [&](sdbus::MethodCall& m) { m << sdbus::ObjectPath(device) << delay_ms; });
}

void MockNetworkManager::hold_radio_off(bool held) {
    control("HoldRadioOff", [&](sdbus::MethodCall& m) { m << held; });
}

void MockNetworkManager::script_activation(const std::vector<ActivationStep>& steps) {
    control("ScriptActivation", [&](sdbus::MethodCall& m) {
        m.openContainer("(uus)");
        for (const auto& step : steps) {
            m.openStruct("uus");
            m << step.delay_ms << step.device_state << step.action;
            m.closeStruct();
        }
        m.closeContainer();
    });
}

nlohmann::json MockNetworkManager::activation_requests() {
    return nlohmann::json::parse(*control("GetActivationRequests").front().string());
}

std::string MockNetworkManager::add_profile(const std::string& id, const std::string& type) {
    auto settings = proxy_on(*bus_, k_nm, "/org/freedesktop/NetworkManager/Settings",
                             "org.freedesktop.NetworkManager.Settings");
    return *checked(settings.call("AddConnection",
                                  [&](sdbus::MethodCall& m) { append_profile(m, id, type); }),
                    "AddConnection")
                .front()
                .object_path();
}

std::vector<std::string> MockNetworkManager::profile_ids() {
    auto settings = proxy_on(*bus_, k_nm, "/org/freedesktop/NetworkManager/Settings",
                             "org.freedesktop.NetworkManager.Settings");
    const auto paths =
        *checked(settings.call("ListConnections"), "ListConnections").front().object_paths();
    std::vector<std::string> ids;
    for (const auto& path : paths) {
        auto profile =
            proxy_on(*bus_, k_nm, path, "org.freedesktop.NetworkManager.Settings.Connection");
        const auto values = checked(profile.call("GetSettings"), "GetSettings").front();
        ids.push_back(*values.find("connection")->find("id")->string());
    }
    return ids;
}

// ----------------------------------------------------------------------------- CommandRunner

namespace {

asio::awaitable<CommandAnswer> answer_of(framework::AppHandle app, std::string name,
                                         nlohmann::json args) {
    const auto& table = commands::device_commands();
    const auto found = table.find(name);
    if (found == table.end()) {
        co_return CommandAnswer{std::nullopt, "no device command " + name};
    }
    auto result = co_await server::device_runner(app)->run(std::move(name), std::move(args));
    if (!result) {
        co_return CommandAnswer{std::nullopt, result.error()};
    }
    co_return CommandAnswer{std::move(*result), ""};
}

}  // namespace

std::string CommandAnswer::command_text() const {
    if (!record) {
        return "rejected: " + error;
    }
    return record->command_json().dump(-1, ' ', false);
}

std::string CommandAnswer::api_text() const {
    return record ? record->api_text() : "rejected: " + error;
}

nlohmann::json CommandAnswer::json() const {
    return record ? nlohmann::json::parse(command_text()) : nlohmann::json(nullptr);
}

CommandRunner::CommandRunner()
    : core_(std::make_shared<framework::AppCore>(
          framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
          std::vector<std::unique_ptr<framework::Plugin>>{},
          std::unordered_map<std::type_index, std::shared_ptr<void>>{
              {typeid(commands::DeviceSeamSource),
               std::make_shared<commands::DeviceSeamSource>(
                   devodiz::testing::device_seams_at_each_call())}})),
      app_(core_) {}

std::future<CommandAnswer> CommandRunner::start(const std::string& name,
                                                const nlohmann::json& args) {
    return asio::co_spawn(runtime().io(), answer_of(app_, name, args), asio::use_future);
}

CommandAnswer CommandRunner::run(const std::string& name, const nlohmann::json& args) {
    auto answer = start(name, args);
    if (answer.wait_for(60s) != std::future_status::ready) {
        throw std::runtime_error(name + " did not answer within 60 s");
    }
    return answer.get();
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

}  // namespace devodiz::test
