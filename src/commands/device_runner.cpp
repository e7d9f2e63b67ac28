#include "commands/device_runner.hpp"

#include <utility>

namespace devodiz::commands {

std::string not_available_text(std::string_view name) {
    return "Command " + std::string(name) + " is not available in this build";
}

DeviceRunner::DeviceRunner(runtime::Runtime& runtime,
                           std::expected<std::string, std::string> data_dir,
                           std::shared_ptr<const DeviceSeamSource> seams,
                           std::shared_ptr<const DeviceCommandTable> table)
    : runtime_(&runtime),
      data_dir_(std::move(data_dir)),
      seams_(std::move(seams)),
      table_(std::move(table)) {}

DeviceContext DeviceRunner::context() const {
    DeviceContext context{*runtime_, data_dir_};
    if (seams_ && seams_->read) {
        context.seams = seams_->read();
    }
    return context;
}

boost::asio::awaitable<DeviceResult> DeviceRunner::run(std::string name,
                                                       nlohmann::json args) const {
    // Looked up here and awaited directly: one coroutine less on every request.
    const auto found = table_->find(name);
    if (found == table_->end()) {
        co_return std::unexpected(not_available_text(name));
    }
    co_return co_await found->second(context(), std::move(args));
}

}  // namespace devodiz::commands
