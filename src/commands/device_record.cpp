#include "commands/device_record.hpp"

#include "text/utf8_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace devodiz::commands {
namespace {

using Json = nlohmann::ordered_json;
// The library's own writer for single values. Used only for what the direct writer below leaves
// to it (floating-point numbers, ill-formed UTF-8, binary values), so that those read exactly as
// a whole-document dump writes them.
using ValueWriter = nlohmann::detail::serializer<Json>;

// Writes the compact form of one record into `out`: strings and integers directly, the rest
// through the library's writer, made only when first needed.
class CompactWriter {
  public:
    explicit CompactWriter(std::string& out) : out_(out) {}

    void write_sorted(const Json& value) {
        switch (value.type()) {
            case Json::value_t::object:
                write_object(value);
                break;
            case Json::value_t::array: {
                out_ += '[';
                bool first = true;
                for (const Json& element : value) {
                    if (!first) {
                        out_ += ',';
                    }
                    first = false;
                    write_sorted(element);
                }
                out_ += ']';
                break;
            }
            case Json::value_t::string:
                write_string(value.get_ref<const std::string&>());
                break;
            case Json::value_t::boolean:
                out_ += value.get<bool>() ? "true" : "false";
                break;
            case Json::value_t::null:
                out_ += "null";
                break;
            case Json::value_t::number_integer:
                write_integer(value.get<Json::number_integer_t>());
                break;
            case Json::value_t::number_unsigned:
                write_integer(value.get<Json::number_unsigned_t>());
                break;
            default:
                library().dump(value, false, false, 0);  // writes through to `out_` at once
                break;
        }
    }

  private:
    void write_object(const Json& value) {
        using Member = Json::object_t::value_type;
        const auto& members = value.get_ref<const Json::object_t&>();
        // Byte order: std::string compares its characters as unsigned.
        const auto by_key = [](const Member* a, const Member* b) { return a->first < b->first; };
        // A record's objects are small: their order is found on the stack when they fit.
        constexpr std::size_t k_sorted_on_stack = 16;
        std::array<const Member*, k_sorted_on_stack> on_stack{};
        std::vector<const Member*> on_heap;
        std::span<const Member*> sorted;
        if (members.size() <= k_sorted_on_stack) {
            sorted = std::span(on_stack.data(), members.size());
        } else {
            on_heap.resize(members.size());
            sorted = on_heap;
        }
        std::ranges::transform(members, sorted.begin(), [](const Member& m) { return &m; });
        std::ranges::sort(sorted, by_key);
        out_ += '{';
        bool first = true;
        for (const Member* member : sorted) {
            if (!first) {
                out_ += ',';
            }
            first = false;
            write_string(member->first);
            out_ += ':';
            write_sorted(member->second);
        }
        out_ += '}';
    }

    // As the library escapes with its non-ASCII text left as it is: the two-character escapes,
    // other control characters as \u00xx, everything else byte for byte.
    void write_string(const std::string& text) {
        if (!text::is_utf8(text)) {
            library().dump(Json(text), false, false, 0);  // replaces what is ill-formed
            return;
        }
        out_ += '"';
        std::size_t plain_from = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != '"' && c != '\\') {
                continue;
            }
            out_.append(text, plain_from, i - plain_from);
            plain_from = i + 1;
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default: {
                    static constexpr std::string_view k_hex = "0123456789abcdef";
                    out_ += "\\u00";
                    out_ += k_hex[c >> 4];
                    out_ += k_hex[c & 0xF];
                    break;
                }
            }
        }
        out_.append(text, plain_from, text.size() - plain_from);
        out_ += '"';
    }

    template <class Integer>
    void write_integer(Integer number) {
        char digits[24];
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }

    ValueWriter& library() {
        if (!library_) {
            library_.emplace(nlohmann::detail::output_adapter<char, std::string>(out_), ' ',
                             Json::error_handler_t::replace);
        }
        return *library_;
    }

    std::string& out_;
    std::optional<ValueWriter> library_;
};

// `data` as an ordered value: the sorted key order of its objects kept, ill-formed UTF-8
// replaced as a dump would replace it and numbers that JSON cannot hold written as null, so
// both written forms read as they would after a round trip through text.
Json ordered_copy(const nlohmann::json& value) {
    using Source = nlohmann::json;
    const auto text_of = [](const std::string& s) {
        if (text::is_utf8(s)) {
            return s;
        }
        return Source(s).dump(-1, ' ', false, Source::error_handler_t::replace);
    };
    switch (value.type()) {
        case Source::value_t::object: {
            Json copy = Json::object();
            for (const auto& [key, member] : value.get_ref<const Source::object_t&>()) {
                if (text::is_utf8(key)) {
                    copy.emplace(key, ordered_copy(member));
                } else {
                    copy.emplace(Json::parse(text_of(key)).get<std::string>(),
                                 ordered_copy(member));
                }
            }
            return copy;
        }
        case Source::value_t::array: {
            Json copy = Json::array();
            for (const Source& element : value) {
                copy.push_back(ordered_copy(element));
            }
            return copy;
        }
        case Source::value_t::string: {
            const auto& s = value.get_ref<const std::string&>();
            return text::is_utf8(s) ? Json(s) : Json::parse(text_of(s));
        }
        case Source::value_t::number_float: {
            const double number = value.get<double>();
            return std::isfinite(number) ? Json(number) : Json(nullptr);
        }
        case Source::value_t::boolean:
            return Json(value.get<bool>());
        case Source::value_t::null:
            return Json(nullptr);
        case Source::value_t::number_integer:
            return Json(value.get<Source::number_integer_t>());
        case Source::value_t::number_unsigned:
            return Json(value.get<Source::number_unsigned_t>());
        default:  // binary and discarded values: as the text round trip gives them
            return Json::parse(value.dump(-1, ' ', false, Source::error_handler_t::replace));
    }
}

}  // namespace

std::string DeviceRecord::api_text() const {
    std::string out;
    out.reserve(256);
    CompactWriter(out).write_sorted(fields_);
    return out;
}

DeviceRecord device_response(bool success, std::string message,
                             std::optional<nlohmann::json> data) {
    nlohmann::ordered_json fields;
    fields["success"] = success;
    fields["message"] = std::move(message);
    if (data) {
        fields["data"] = ordered_copy(*data);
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
