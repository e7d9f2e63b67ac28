#pragma once

#include "commands/linux_native/dbus/bus_failure.hpp"
#include "commands/linux_native/dbus/native.hpp"
#include "commands/linux_native/dbus/system_bus.hpp"
#include "runtime/runtime.hpp"
#include "runtime/work_limits.hpp"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace devodiz::commands::linux_native::dbus {

/// Where an area's bus work runs and how long one step of it may wait on the peer.
struct BusArea {
    runtime::Lane lane;
    std::chrono::milliseconds deadline;
};

using NativeTask = boost::asio::awaitable<Native>;
/// Bus work of one command; it runs on its area's lane and may block there.
using BusWork = std::function<Native(SystemBus&)>;

/// Runs `work` on the area's lane with a system bus connection of its own, opened just before
/// and closed right after on the same thread, so no task thread waits for the bus. Every call of
/// `work` must be answered within the area's deadline, counted from this call. When the
/// connection cannot be opened, answers "D-Bus system bus unavailable: {}" without running
/// `work`; when the area's lane refuses the job, answers the refusal's text. `work` must outlive
/// the call (pass a named object, not a temporary).
NativeTask with_system_bus(runtime::Runtime& runtime, BusArea area, const BusWork& work);

/// Bus work of one command as a task of its own, whose calls are awaited (`BusProxy::async_*`).
using AwaitedBusWork = std::function<NativeTask(SystemBus&)>;

/// Runs `work` with a system bus connection of its own on one of the runtime's event loops,
/// where its calls wait on the connection's socket without holding any thread: a peer that
/// hangs keeps tasks waiting, never a lane's threads. Only opening the connection (the local
/// handshake with the bus) and closing it run on the area's lane. The first step's calls must
/// be answered within the area's deadline, counted from this call; `work` moves the deadline
/// for later steps (`SystemBus::set_deadline`). Failures to open and lane refusals answer as
/// `with_system_bus` does. `work` must outlive the call (pass a named object).
NativeTask with_awaited_bus(runtime::Runtime& runtime, BusArea area, const AwaitedBusWork& work);

/// A command's bus work in several steps with waits between them (a scan, an activation, a
/// radio watched after a switch): the connection and `State`, what the command keeps that
/// refers to it (proxies, signal watches), last across the steps. Each step runs on the area's
/// lane under the area's deadline, counted from the moment the step is asked for.
template <class State>
class BusSession {
  public:
    BusSession(runtime::Runtime& runtime, BusArea area)
        : runtime_(runtime), area_(area), state_(std::in_place) {}
    BusSession(const BusSession&) = delete;
    BusSession& operator=(const BusSession&) = delete;

    /// Opens the connection; on failure answers "D-Bus system bus unavailable: {}", and the
    /// refusal's text when the lane refuses the job. A later step the lane refuses throws
    /// `runtime::LaneFull`, which fails the command.
    boost::asio::awaitable<std::optional<Native>> open() {
        auto opening = [this]() -> std::optional<Native> {
            auto bus = SystemBus::open(SystemBus::Clock::now() + area_.deadline);
            if (!bus) {
                return bus_failure(k_bus_unavailable, bus.error());
            }
            bus_.emplace(std::move(*bus));
            return std::nullopt;
        };
        try {
            co_return co_await runtime_.spawn_blocking(area_.lane, opening);
        } catch (const runtime::LaneFull& full) {
            co_return Native::err(full.what());
        }
    }

    /// Opens the connection and runs the first step, `first(bus, state)`, which answers when the
    /// command ends there (none: go on); a failed open answers as `open` does and runs nothing.
    template <class F>
    boost::asio::awaitable<std::optional<Native>> start(F first) {
        return start(std::move(first), area_.deadline);
    }
    /// The same with a deadline of its own for the first step.
    template <class F>
    boost::asio::awaitable<std::optional<Native>> start(F first, std::chrono::milliseconds limit) {
        std::optional<Native> failed = co_await open();
        if (failed) {
            co_return failed;
        }
        co_return co_await step<F, std::optional<Native>>(std::move(first), limit);
    }

    /// Runs `work(bus, state)` on the lane under the area's deadline; only after `open`
    /// succeeded.
    template <class F, class R = std::invoke_result_t<F&, SystemBus&, State&>>
    boost::asio::awaitable<R> step(F work) {
        return step<F, R>(std::move(work), area_.deadline);
    }
    /// The same under a deadline of its own (a step that waits longer than the area's queries).
    template <class F, class R = std::invoke_result_t<F&, SystemBus&, State&>>
    boost::asio::awaitable<R> step(F work, std::chrono::milliseconds limit) {
        const auto deadline = SystemBus::Clock::now() + limit;
        auto job = [this, &work, deadline]() -> R {
            bus_->set_deadline(deadline);
            return work(*bus_, *state_);
        };
        co_return co_await runtime_.spawn_blocking(area_.lane, job);
    }

    /// What the steps keep; read it between steps only (never while one runs).
    State& state() { return *state_; }

    /// Drops the state, then the connection (closing may flush), on the lane. Await it before
    /// the session goes; safe when `open` failed. When the lane refuses, they are dropped here:
    /// a closing connection only flushes what it has sent.
    boost::asio::awaitable<void> close() {
        auto closing = [this] {
            state_.reset();
            bus_.reset();
        };
        try {
            co_await runtime_.spawn_blocking(area_.lane, closing);
        } catch (const runtime::LaneFull&) {
            closing();
        }
    }

  private:
    runtime::Runtime& runtime_;
    BusArea area_;
    std::optional<SystemBus> bus_;
    std::optional<State> state_;
};

}  // namespace devodiz::commands::linux_native::dbus
