#pragma once

#include "commands/device_command.hpp"

#include <boost/asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace devodiz::commands {

/// The refusal of a command whose area is not part of this build, the same on the bridge and
/// on the shell API: "Command {name} is not available in this build".
std::string not_available_text(std::string_view name);

/// Runs device commands by name: the one runner behind the interface's device commands and the
/// shell API's routes. What stays for the whole process (the runtime, the data directory, the
/// table) is fixed when it is made; the seams are read at each call, as a harness may change its
/// stand-ins between calls (the product has none).
class DeviceRunner {
  public:
    DeviceRunner(runtime::Runtime& runtime, std::expected<std::string, std::string> data_dir,
                 std::shared_ptr<const DeviceSeamSource> seams,
                 std::shared_ptr<const DeviceCommandTable> table);

    /// The command's record or error text; a name the table lacks is refused with
    /// `not_available_text`, so its route still answers 500, not 404.
    boost::asio::awaitable<DeviceResult> run(std::string name, nlohmann::json args) const;

  private:
    DeviceContext context() const;

    runtime::Runtime* runtime_;
    std::expected<std::string, std::string> data_dir_;
    std::shared_ptr<const DeviceSeamSource> seams_;
    std::shared_ptr<const DeviceCommandTable> table_;
};

}  // namespace devodiz::commands
