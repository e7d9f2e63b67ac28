#include "commands/linux_native/dbus/bus_proxy.hpp"

#include "commands/linux_native/dbus/awaited_call.hpp"

#include <sdbus-c++/Error.h>
#include <sdbus-c++/IProxy.h>
#include <sdbus-c++/Message.h>

namespace devodiz::commands::linux_native::dbus {
namespace {

constexpr const char* k_properties_interface = "org.freedesktop.DBus.Properties";

}  // namespace

BusProxy::BusProxy(std::unique_ptr<sdbus::IProxy> proxy, std::string path, std::string interface,
                   Reads reads, std::shared_ptr<const SystemBus::Clock::time_point> deadline,
                   std::shared_ptr<CallWatch> call_watch)
    : proxy_(std::move(proxy)),
      path_(std::move(path)),
      interface_(std::move(interface)),
      reads_(reads),
      deadline_(std::move(deadline)),
      call_watch_(std::move(call_watch)) {}

BusProxy::BusProxy(BusProxy&&) noexcept = default;
BusProxy& BusProxy::operator=(BusProxy&&) noexcept = default;
BusProxy::~BusProxy() = default;

std::expected<BusProxy, BusError> BusProxy::create(SystemBus& bus, const std::string& destination,
                                                   const std::string& path, std::string interface,
                                                   Reads reads) {
    try {
        auto proxy = sdbus::createProxy(bus.connection(), destination, path);
        return BusProxy(std::move(proxy), path, std::move(interface), reads, bus.deadline(),
                        bus.call_watch());
    } catch (const sdbus::Error& e) {
        return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(BusError::local(e));
    }
}

std::expected<std::vector<BusValue>, BusError> BusProxy::call_on(const std::string& interface,
                                                                 const std::string& method,
                                                                 const ArgumentWriter& arguments) {
    try {
        auto message = proxy_->createMethodCall(interface, method);
        if (arguments) {
            arguments(message);
        }
        auto reply = proxy_->callMethod(message, time_left(*deadline_));
        return read_bus_values(reply);
    } catch (const sdbus::Error& e) {
        return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        return std::unexpected(BusError::local(e));
    }
}

std::expected<std::vector<BusValue>, BusError> BusProxy::call(const std::string& method,
                                                              const ArgumentWriter& arguments) {
    return call_on(interface_, method, arguments);
}

std::expected<BusValue, BusError> BusProxy::fetch_one(const std::string& name) {
    return single_value(call_on(k_properties_interface, "Get", [&](sdbus::MethodCall& message) {
        message << interface_ << name;
    }));
}

std::expected<BusValue, BusError> BusProxy::property(const std::string& name) {
    if (reads_ == Reads::each_from_the_bus) {
        return fetch_one(name);
    }
    if (!all_properties_) {
        auto all =
            single_value(call_on(k_properties_interface, "GetAll",
                                 [&](sdbus::MethodCall& message) { message << interface_; }));
        if (!all) {
            return std::unexpected(all.error());
        }
        all_properties_ = std::move(*all);
    }
    if (const BusValue* value = all_properties_->find(name)) {
        return *value;
    }
    return fetch_one(name);
}

std::expected<void, BusError> BusProxy::set_property(const std::string& name,
                                                     const ArgumentWriter& variant_value) {
    auto reply = call_on(k_properties_interface, "Set", [&](sdbus::MethodCall& message) {
        message << interface_ << name;
        variant_value(message);
    });
    if (!reply) {
        return std::unexpected(reply.error());
    }
    all_properties_.reset();
    return {};
}

BusTask<std::vector<BusValue>> BusProxy::async_call_on(std::string interface, std::string method,
                                                       ArgumentWriter arguments) {
    std::optional<sdbus::MethodCall> message;
    try {
        message.emplace(proxy_->createMethodCall(interface, method));
        if (arguments) {
            arguments(*message);
        }
    } catch (const sdbus::Error& e) {
        co_return std::unexpected(BusError::from(e));
    } catch (const std::exception& e) {
        co_return std::unexpected(BusError::local(e));
    }
    co_return co_await awaited_call(*proxy_, *message, *deadline_, *call_watch_);
}

BusTask<std::vector<BusValue>> BusProxy::async_call(std::string method, ArgumentWriter arguments) {
    return async_call_on(interface_, std::move(method), std::move(arguments));
}

BusTask<BusValue> BusProxy::async_fetch_one(std::string name) {
    ArgumentWriter naming = [this, name](sdbus::MethodCall& message) {
        message << interface_ << name;
    };
    co_return single_value(co_await async_call_on(k_properties_interface, "Get", naming));
}

BusTask<BusValue> BusProxy::async_property(std::string name) {
    if (reads_ == Reads::each_from_the_bus) {
        co_return co_await async_fetch_one(name);
    }
    if (!all_properties_) {
        ArgumentWriter naming = [this](sdbus::MethodCall& message) { message << interface_; };
        auto all = single_value(co_await async_call_on(k_properties_interface, "GetAll", naming));
        if (!all) {
            co_return std::unexpected(all.error());
        }
        all_properties_ = std::move(*all);
    }
    if (const BusValue* value = all_properties_->find(name)) {
        co_return *value;
    }
    co_return co_await async_fetch_one(name);
}

BusTask<void> BusProxy::async_set_property(std::string name, ArgumentWriter variant_value) {
    ArgumentWriter writing = [this, &name, &variant_value](sdbus::MethodCall& message) {
        message << interface_ << name;
        variant_value(message);
    };
    auto reply = co_await async_call_on(k_properties_interface, "Set", writing);
    if (!reply) {
        co_return std::unexpected(reply.error());
    }
    all_properties_.reset();
    co_return std::expected<void, BusError>{};
}

std::expected<BusValue, BusError> single_value(
    std::expected<std::vector<BusValue>, BusError> reply) {
    if (!reply) {
        return std::unexpected(std::move(reply.error()));
    }
    if (reply->size() != 1) {
        return std::unexpected(BusError{
            "org.freedesktop.DBus.Error.InvalidSignature",
            "The reply holds " + std::to_string(reply->size()) + " values where one was expected"});
    }
    return std::move(reply->front());
}

}  // namespace devodiz::commands::linux_native::dbus
