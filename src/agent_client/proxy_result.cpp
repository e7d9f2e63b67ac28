#include "agent_client/proxy_result.hpp"

#include "text/utf8_text.hpp"

#include <nlohmann/json.hpp>

namespace devodiz::agent_client {

std::string proxy_result_text(unsigned status, std::string_view body_bytes) {
    // The body is valid UTF-8 after decoding, so the JSON writer cannot fail on it.
    const std::string body = nlohmann::json(text::utf8_lossy(body_bytes)).dump();
    std::string out;
    out.reserve(body.size() + 32);
    out += R"({"__status":)";
    out += std::to_string(status);
    out += R"(,"__body":)";
    out += body;
    out += '}';
    return out;
}

}  // namespace devodiz::agent_client
