#include "commands/device_record.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace devodiz::commands {
namespace {

using Json = nlohmann::ordered_json;
// The library's own writer for single values, so that strings (with ill-formed UTF-8 replaced)
// and numbers read exactly as a whole-document dump writes them.
using ValueWriter = nlohmann::detail::serializer<Json>;

// A key made only of printable ASCII other than the quote and the backslash reads the same
// escaped; it is written as it is (every key the commands use is one).
bool plain_key(std::string_view key) {
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\'; });
}

void write_sorted(const Json& value, ValueWriter& writer, std::string& out) {
    if (value.is_object()) {
        using Member = Json::object_t::value_type;
        std::vector<const Member*> members;
        members.reserve(value.size());
        for (const Member& member : value.get_ref<const Json::object_t&>()) {
            members.push_back(&member);
        }
        // Byte order: std::string compares its characters as unsigned.
        std::sort(members.begin(), members.end(),
                  [](const Member* a, const Member* b) { return a->first < b->first; });
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i != 0) {
                out += ',';
            }
            const std::string& key = members[i]->first;
            if (plain_key(key)) {
                out += '"';
                out += key;
                out += '"';
            } else {
                writer.dump(Json(key), false, false, 0);
            }
            out += ':';
            write_sorted(members[i]->second, writer, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            write_sorted(element, writer, out);
        }
        out += ']';
    } else {
        writer.dump(value, false, false, 0);  // writes through to `out` before it returns
    }
}

}  // namespace

std::string DeviceRecord::api_text() const {
    std::string out;
    out.reserve(256);
    ValueWriter writer(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                       Json::error_handler_t::replace);
    write_sorted(fields_, writer, out);
    return out;
}

DeviceRecord device_response(bool success, std::string message,
                             std::optional<nlohmann::json> data) {
    nlohmann::ordered_json fields;
    fields["success"] = success;
    fields["message"] = std::move(message);
    if (data) {
        // Through text: keeps the sorted key order of `data` at every level.
        fields["data"] = nlohmann::ordered_json::parse(
            data->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    return DeviceRecord(std::move(fields));
}

DeviceRecord power_response(bool success, std::string message) {
    nlohmann::ordered_json fields;
    fields["success"] = success;
    fields["message"] = std::move(message);
    return DeviceRecord(std::move(fields));
}

}  // namespace devodiz::commands
