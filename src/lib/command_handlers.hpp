#pragma once

#include "commands/bridge_command.hpp"
#include "lib/command_args.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <expected>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace devodiz::lib {

using commands::CommandCall;
using commands::CommandResult;

/// Runs on the main thread and answers at once.
using SyncHandler = std::function<CommandResult(const CommandCall& call)>;
/// Runs as a task of the async runtime. Write it as a function or a captureless lambda: a
/// coroutine may outlive the function object that started it.
using AsyncHandler = std::function<boost::asio::awaitable<CommandResult>(CommandCall call)>;
using HandlerSlot = std::variant<SyncHandler, AsyncHandler>;

/// The handlers of the command table's names, filled once by the areas' registry functions.
/// An asynchronous command takes an AsyncHandler. A synchronous one normally takes a
/// SyncHandler; an AsyncHandler there means its arguments are decoded on the main thread and the
/// work then goes on as a task, for a command that must not hold the windows while it waits.
/// Device commands are not registered here: they are served from the device command table.
class CommandHandlers {
  public:
    void add(std::string_view name, SyncHandler handler);
    void add(std::string_view name, AsyncHandler handler);
    /// Every row of an area's table.
    void add(std::span<const commands::CommandRow> rows);

    /// The handler of `name`, or nullptr while its area has not registered one.
    const HandlerSlot* find(std::string_view name) const;

    /// Registrations that were refused (unknown name, device command, wrong kind, twice).
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void add_slot(std::string_view name, HandlerSlot slot);

    std::map<std::string, HandlerSlot, std::less<>> slots_;
    std::vector<std::string> problems_;
};

/// Every area's handlers; built on first use, read-only afterwards.
const CommandHandlers& command_handlers();

}  // namespace devodiz::lib
