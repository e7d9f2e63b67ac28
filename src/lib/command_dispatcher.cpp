#include "lib/command_dispatcher.hpp"

#include "commands/device_runner.hpp"
#include "lib/command_args.hpp"
#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"
#include "runtime/runtime.hpp"
#include "server/device_command_runner.hpp"

#include <boost/asio/steady_timer.hpp>

#include <exception>
#include <utility>

namespace devodiz::lib {
namespace {

namespace asio = boost::asio;
using commands::not_available_text;
using framework::AppHandle;
using framework::Invoke;
using framework::Resolver;

void settle(const Resolver& resolver, const CommandResult& result) {
    if (result) {
        resolver.resolve_ordered(*result);
    } else {
        resolver.reject(result.error());
    }
}

/// `Args` is `const nlohmann::json&` (copied) or `nlohmann::json&&` (texts moved out).
template <class Args>
std::expected<CommandCall, std::string> decode_call(const CommandSpec& table_entry,
                                                    const Invoke& invoke, Args&& args,
                                                    const AppHandle& app) {
    auto decoded = decode_command_args(table_entry, std::forward<Args>(args),
                                       {app.delivery(), invoke.webview_label});
    if (!decoded) {
        return std::unexpected(decoded.error());
    }
    return CommandCall{app, std::move(*decoded), invoke.webview_label};
}

CommandResult run_sync_handler(bridge::MainThreadHandler handler, const CommandCall& call) {
    try {
        return handler(call);
    } catch (const std::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

asio::awaitable<CommandResult> run_async_handler(bridge::TaskHandler handler, CommandCall call) {
    try {
        co_return co_await handler(std::move(call));
    } catch (const std::exception& e) {
        co_return std::unexpected(std::string(e.what()));
    }
}

asio::awaitable<void> finish_as_task(bridge::TaskHandler handler, CommandCall call,
                                     Resolver resolver) {
    settle(resolver, co_await run_async_handler(handler, std::move(call)));
}

asio::awaitable<CommandResult> run_bridge_device_command(const CommandSpec& table_entry,
                                                         CommandCall call) {
    try {
        const auto runner = server::device_runner(call.app);
        auto result = co_await runner->run(std::string(table_entry.name), call.args.value("args"));
        if (!result) {
            co_return std::unexpected(std::move(result.error()));
        }
        co_return result->command_json();
    } catch (const std::exception& e) {
        co_return std::unexpected(std::string(e.what()));
    }
}

std::shared_ptr<DispatchInterceptor> active(std::shared_ptr<DispatchInterceptor> interceptor) {
    return interceptor && interceptor->active() ? interceptor : nullptr;
}

void dispatch_sync(const CommandSpec& table_entry, Invoke invoke, AppHandle& app,
                   const std::shared_ptr<DispatchInterceptor>& interceptor) {
    auto probe = active(interceptor);
    InterceptMark mark = probe ? probe->mark(invoke.args) : InterceptMark{};
    // The arguments are not read again here: their texts move into the call.
    auto call = decode_call(table_entry, invoke, std::move(invoke.args), app);
    if (!call) {
        invoke.resolver.reject(call.error());
        return;
    }
    if (probe) {
        invoke.resolver.resolve(probe->answer(table_entry, *call, mark));
        return;
    }
    const bridge::CommandHandler* slot = find_command_handler(table_entry.name);
    if (!slot) {
        invoke.resolver.reject(not_available_text(table_entry.name));
        return;
    }
    if (const auto* handler = std::get_if<bridge::MainThreadHandler>(slot)) {
        settle(invoke.resolver, run_sync_handler(*handler, *call));
        return;
    }
    // Decoded here, on the main thread; the handler's work goes on as a task.
    app.runtime().spawn(
        finish_as_task(std::get<bridge::TaskHandler>(*slot), std::move(*call), invoke.resolver),
        "the command " + invoke.command);
}

asio::awaitable<void> dispatch_async(const CommandSpec& table_entry, Invoke invoke, AppHandle app,
                                     std::shared_ptr<DispatchInterceptor> interceptor) {
    auto call = decode_call(table_entry, invoke, std::as_const(invoke.args), app);
    if (!call) {
        invoke.resolver.reject(call.error());
        co_return;
    }
    if (auto probe = active(std::move(interceptor))) {
        InterceptMark mark = probe->mark(invoke.args);
        asio::steady_timer delay(co_await asio::this_coro::executor, mark.delay);
        co_await delay.async_wait(asio::use_awaitable);
        invoke.resolver.resolve(probe->answer(table_entry, *call, mark));
        co_return;
    }
    if (table_entry.device) {
        settle(invoke.resolver, co_await run_bridge_device_command(table_entry, std::move(*call)));
        co_return;
    }
    const bridge::CommandHandler* slot = find_command_handler(table_entry.name);
    const auto* handler = slot ? std::get_if<bridge::TaskHandler>(slot) : nullptr;
    if (!handler) {
        invoke.resolver.reject(not_available_text(table_entry.name));
        co_return;
    }
    settle(invoke.resolver, co_await run_async_handler(*handler, std::move(*call)));
}

}  // namespace

void dispatch_command(Invoke invoke, AppHandle& app, const TestHooks& hooks) {
    const CommandSpec* table_entry = find_command_spec(invoke.command);
    if (!table_entry) {
        if (hooks.unlisted_command && hooks.unlisted_command(invoke, app)) {
            return;
        }
        invoke.resolver.reject("Command " + invoke.command + " not found");
        return;
    }
    if (table_entry->mode == CommandMode::Sync) {
        dispatch_sync(*table_entry, std::move(invoke), app, hooks.dispatch_interceptor);
        return;
    }
    std::string what = "the command " + invoke.command;
    app.runtime().spawn(
        dispatch_async(*table_entry, std::move(invoke), app, hooks.dispatch_interceptor),
        std::move(what));
}

}  // namespace devodiz::lib
