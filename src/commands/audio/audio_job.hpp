#pragma once

#include "commands/device_command.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/awaitable.hpp>

#include <exception>
#include <utility>

namespace devodiz::commands::audio {

/// Runs the blocking device work `job` on `lane` (the mixer's unless given) and turns its result
/// into the command's record with `answer`. A job that ends abnormally answers `success` false
/// with "audio task failed: " and the description of its failure; the command itself never
/// fails.
template <class Job, class Answer>
boost::asio::awaitable<DeviceResult> run_audio_job(DeviceContext context, Job job, Answer answer,
                                                   runtime::Lane lane = runtime::Lane::audio) {
    std::string failure;
    try {
        auto result = co_await context.runtime.spawn_blocking(lane, std::move(job));
        co_return answer(std::move(result));
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "the job ended with an unknown failure";
    }
    co_return device_response(false, "audio task failed: " + failure);
}

}  // namespace devodiz::commands::audio
