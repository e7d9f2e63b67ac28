#include "fuzz_api_service.hpp"

#include "server/routes.hpp"

namespace devodiz::fuzz {
namespace {

boost::asio::awaitable<server::CommandOutcome> echo_command(std::string_view command,
                                                            nlohmann::json args) {
    if (command == "audio_set_sink") {
        co_return std::unexpected(
            "the sink cannot be chosen: " +
            args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    const nlohmann::json record = {
        {"data", std::move(args)}, {"message", command}, {"success", true}};
    co_return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::shared_ptr<const server::ApiService> fuzz_api_service() {
    static const auto service = std::make_shared<const server::ApiService>(server::ApiService{
        .find_route = server::route_command,
        .run_command = echo_command,
    });
    return service;
}

}  // namespace devodiz::fuzz
