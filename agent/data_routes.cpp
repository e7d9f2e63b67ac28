#include "data_routes.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace devodiz::agent {
namespace {

using nlohmann::json;

/// Bytes of a file name's stem: well inside the 255 of common file systems, suffix included.
constexpr std::size_t k_max_name_bytes = 120;

// The Desktop folder of $HOME, where the interface says saved documents land (a test's own
// home in tests).
std::filesystem::path documents_folder() {
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / "Desktop";
}

Response save_doc(RouteCall& call) {
    const json& body = call.body;
    if (!body.contains("title") || !body["title"].is_string() || !body.contains("content") ||
        !body["content"].is_string()) {
        return json_response(400, {{"status", "error"}, {"message", "title and content are text"}});
    }
    const std::filesystem::path folder = documents_folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A stand-in writes the text as it came; it makes no word-processor file.
    const std::filesystem::path file =
        folder / (document_file_name(body["title"].get<std::string>()) + ".txt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << body["content"].get<std::string>();
    out.close();
    if (!out) {
        return json_response(
            500, {{"status", "error"}, {"message", "could not write " + file.filename().string()}});
    }
    return json_response(200, {{"status", "success"},
                               {"message", "Saved " + file.filename().string()},
                               {"path", file.string()}});
}

Response transform(RouteCall& call) {
    return json_response(200, call.body.contains("data") ? call.body["data"] : json());
}

Response items(RouteCall&) {
    return json_response(200, json::array({
                                  {{"id", 1}, {"title", "Write the report"}, {"done", true}},
                                  {{"id", 2}, {"title", "Review the budget"}, {"done", false}},
                                  {{"id", 3}, {"title", "Book the venue"}, {"done", true}},
                                  {{"id", 4}, {"title", "Send the invites"}, {"done", "yes"}},
                              }));
}

constexpr Route k_data_routes[] = {
    {"POST", "/save_doc", save_doc},
    {"POST", "/api/transform", transform},
    {"GET", "/api/items", items, false},
};

}  // namespace

std::string document_file_name(std::string_view title) {
    std::string name;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) {
            continue;
        }
        name.push_back(c);
    }
    for (std::size_t at = name.find(".."); at != std::string::npos; at = name.find("..")) {
        name.erase(at, 2);
    }
    if (name.size() > k_max_name_bytes) {
        std::size_t cut = k_max_name_bytes;
        // Never end inside a UTF-8 sequence: back up over continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    const bool blank = name.find_first_not_of(" .") == std::string::npos;
    return blank ? "Untitled" : name;
}

std::span<const Route> data_routes() {
    return k_data_routes;
}

}  // namespace devodiz::agent
