#include "test_controls.hpp"

#include "path_segment.hpp"
#include "tool_call.hpp"

#include <array>
#include <chrono>

namespace devodiz::agent {
namespace {

std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::uint64_t RequestLog::record(const Request& request) {
    const std::uint64_t id = next_id_++;
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : request.headers) {
        headers.push_back({name, value});
    }
    records_.push_back({{"id", id},
                        {"method", request.method},
                        {"target", request.target},
                        {"headers", std::move(headers)},
                        {"body", request.body},
                        {"at_ms", now_ms()}});
    if (auto tool = called_tool(request)) {
        records_.back()["tool"] = std::move(*tool);
    }
    return id;
}

void RequestLog::mark_client_closed(std::uint64_t id) {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if ((*it)["id"] == id) {
            (*it)["client_closed_at_ms"] = now_ms();
            return;
        }
    }
}

std::expected<std::string, std::string> bytes_from_json(const nlohmann::json& piece_json) {
    if (piece_json.contains("text") && piece_json["text"].is_string()) {
        return piece_json["text"].get<std::string>();
    }
    if (!piece_json.contains("hex") || !piece_json["hex"].is_string()) {
        return std::unexpected("each piece needs \"text\" or \"hex\"");
    }
    const auto& hex = piece_json["hex"].get_ref<const std::string&>();
    if (hex.size() % 2 != 0) {
        return std::unexpected("\"hex\" needs an even number of digits");
    }
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hex_digit(hex[i]);
        const int low = hex_digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::unexpected("\"hex\" holds a character that is not a hex digit");
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

std::expected<std::vector<TimedBytes>, std::string> timed_bytes_from_json(
    const nlohmann::json& list) {
    if (!list.is_array()) {
        return std::unexpected("expected a list of pieces");
    }
    std::vector<TimedBytes> out;
    for (const auto& piece_json : list) {
        if (!piece_json.is_object()) {
            return std::unexpected("each piece must be an object");
        }
        auto bytes = bytes_from_json(piece_json);
        if (!bytes) {
            return std::unexpected(bytes.error());
        }
        const auto delay = piece_json.value("delay_ms", 0);
        if (delay < 0) {
            return std::unexpected("\"delay_ms\" must not be negative");
        }
        out.push_back({std::move(*bytes), std::chrono::milliseconds(delay)});
    }
    return out;
}

std::expected<HealthMode, std::string> health_mode_from_text(const std::string& text) {
    static constexpr std::array<std::pair<std::string_view, HealthMode>, 5> k_modes{{
        {"ok", HealthMode::Ok},
        {"starting", HealthMode::Starting},
        {"down", HealthMode::Down},
        {"slow", HealthMode::Slow},
        {"flapping", HealthMode::Flapping},
    }};
    for (const auto& [name, mode] : k_modes) {
        if (name == text) {
            return mode;
        }
    }
    return std::unexpected("unknown health mode \"" + text +
                           "\" (ok, starting, down, slow or flapping)");
}

}  // namespace devodiz::agent

namespace devodiz::agent {

std::string stamped(std::string bytes) {
    static constexpr std::string_view k_mark = "@STAMP@";
    const auto at = bytes.find(k_mark);
    if (at == std::string::npos) {
        return bytes;
    }
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    bytes.replace(at, k_mark.size(), std::to_string(now));
    return bytes;
}

}  // namespace devodiz::agent
