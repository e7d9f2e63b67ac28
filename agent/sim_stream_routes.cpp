#include "sim_stream_routes.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace devodiz::agent {
namespace {

namespace asio = boost::asio;
using nlohmann::json;

/// A stream that nobody stops ends by itself after this: a test or a benchmark that forgot
/// its stream must not keep the event streams busy for the rest of the run.
constexpr std::chrono::seconds k_max_stream_time{60};
constexpr double k_default_fps = 30;
constexpr double k_max_fps = 120;
/// Ids placed per frame: the most entities a scene holds.
constexpr std::size_t k_max_ids = 500;
constexpr double k_radius = 2;

double fps_of(const json& stream) {
    const json fps = stream.contains("fps") ? stream["fps"] : json();
    if (!fps.is_number()) {
        return k_default_fps;
    }
    const double value = fps.get<double>();
    return std::isfinite(value) ? std::clamp(value, 1.0, k_max_fps) : k_default_fps;
}

std::vector<std::string> ids_of(const json& stream) {
    std::vector<std::string> ids;
    const json params = stream.contains("params") ? stream["params"] : json();
    if (!params.is_object() || !params.contains("ids") || !params["ids"].is_array()) {
        return ids;
    }
    for (const json& id : params["ids"]) {
        if (id.is_string() && ids.size() < k_max_ids) {
            ids.push_back(id.get<std::string>());
        }
    }
    return ids;
}

json frame_event(const std::string& stream_id, const std::vector<std::string>& ids, double t) {
    json positions = json::object();
    const double step = ids.empty() ? 0 : 2 * std::numbers::pi / static_cast<double>(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const double angle = t + step * static_cast<double>(i);
        positions[ids[i]] =
            json::array({k_radius * std::cos(angle), 0.0, k_radius * std::sin(angle)});
    }
    return {{"type", "sim_frame"},
            {"payload", {{"stream_id", stream_id}, {"positions", positions}}}};
}

asio::awaitable<void> play(AgentContext& context, std::string stream_id,
                           std::vector<std::string> ids, double fps, std::shared_ptr<bool> stop) {
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + k_max_stream_time;
    asio::steady_timer timer(context.hub.executor());
    for (auto next = start + period; next < end && !*stop; next += period) {
        timer.expires_at(next);
        co_await timer.async_wait(asio::use_awaitable);
        if (*stop) {
            break;
        }
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        context.hub.publish(frame_event(stream_id, ids, t));
    }
    auto& running = context.sim_streams.running;
    if (auto it = running.find(stream_id); it != running.end() && it->second == stop) {
        running.erase(it);
    }
}

Response start_stream(RouteCall& call) {
    SimStreams& streams = call.context.sim_streams;
    if (streams.running.size() >= SimStreams::k_max_streams) {
        return json_response(200, {{"ok", false}, {"error", "too many streams"}});
    }
    const json stream = call.body.contains("stream") && call.body["stream"].is_object()
                            ? call.body["stream"]
                            : json::object();
    std::string id = "stream-" + std::to_string(streams.next++);
    auto stop = std::make_shared<bool>(false);
    streams.running[id] = stop;
    asio::co_spawn(call.context.hub.executor(),
                   play(call.context, id, ids_of(stream), fps_of(stream), stop), asio::detached);
    return json_response(200, {{"ok", true}, {"stream_id", id}});
}

Response stop_stream(RouteCall& call) {
    const json id = call.body.contains("stream_id") ? call.body["stream_id"] : json();
    auto& running = call.context.sim_streams.running;
    if (id.is_string()) {
        if (auto it = running.find(id.get<std::string>()); it != running.end()) {
            *it->second = true;
            running.erase(it);
        }
    }
    return json_response(200, {{"ok", true}});
}

constexpr Route k_sim_stream_routes[] = {
    {"POST", "/api/sim/stream/start", start_stream},
    {"POST", "/api/sim/stream/stop", stop_stream},
};

}  // namespace

std::span<const Route> sim_stream_routes() {
    return k_sim_stream_routes;
}

}  // namespace devodiz::agent
