#include "framework/split_payload.hpp"

#include <glib.h>

#include <memory>

namespace devodiz::framework {
namespace {

std::string dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool travels_beside(const std::string& text) {
    return text.size() >= k_side_text_min_bytes && text.find('\0') == std::string::npos &&
           g_utf8_validate_len(text.data(), text.size(), nullptr);
}

/// A GVariant string over a copy of `text`, without copying it again: the serialised form of a
/// string is its bytes and a NUL, which is what `std::string::c_str()` holds.
GVariantPtr variant_string(const std::string& text) {
    auto owned = std::make_unique<std::string>(text);
    const char* bytes = owned->c_str();
    const gsize size = owned->size() + 1;
    return GVariantPtr::adopt(g_variant_new_from_data(
        G_VARIANT_TYPE_STRING, bytes, size, TRUE,
        [](gpointer p) { delete static_cast<std::string*>(p); }, owned.release()));
}

}  // namespace

SplitPayload split_payload(const nlohmann::json& payload) {
    SplitPayload split;
    if (!payload.is_object()) {
        split.json = dump(payload);
        return split;
    }
    split.json.push_back('{');
    bool first = true;
    for (const auto& [key, value] : payload.items()) {
        if (!first) {
            split.json += ',';
        }
        first = false;
        split.json += dump(key);
        split.json += ':';
        if (value.is_string() && travels_beside(value.get_ref<const std::string&>())) {
            split.json += "null";
            split.keys.push_back(key);
            split.texts.push_back(variant_string(value.get_ref<const std::string&>()));
        } else {
            split.json += dump(value);
        }
    }
    split.json += '}';
    return split;
}

}  // namespace devodiz::framework
