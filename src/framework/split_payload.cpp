#include "framework/split_payload.hpp"

#include "text/utf8_text.hpp"

#include <glib.h>

#include <memory>
#include <utility>

namespace devodiz::framework {
namespace {

std::string dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool travels_beside(const std::string& text) {
    return text.size() >= k_side_text_min_bytes && text.find('\0') == std::string::npos &&
           text::is_utf8(text);
}

/// A GVariant string over `text`, taken without a copy: the serialised form of a string is its
/// bytes and a NUL, which is what `std::string::c_str()` holds.
GVariantPtr variant_string(std::string&& text) {
    auto owned = std::make_unique<std::string>(std::move(text));
    const char* bytes = owned->c_str();
    const gsize size = owned->size() + 1;
    return GVariantPtr::adopt(g_variant_new_from_data(
        G_VARIANT_TYPE_STRING, bytes, size, TRUE,
        [](gpointer p) { delete static_cast<std::string*>(p); }, owned.release()));
}

}  // namespace

GVariantPtr side_text(std::string& text) {
    return travels_beside(text) ? variant_string(std::move(text)) : GVariantPtr();
}

SplitPayload split_payload(nlohmann::json payload) {
    SplitPayload split;
    if (!payload.is_object()) {
        split.json = dump(payload);
        return split;
    }
    split.json.push_back('{');
    bool first = true;
    for (auto& [key, value] : payload.items()) {
        if (!first) {
            split.json += ',';
        }
        first = false;
        split.json += dump(key);
        split.json += ':';
        if (value.is_string() && travels_beside(value.get_ref<const std::string&>())) {
            split.json += "null";
            split.keys.push_back(key);
            split.texts.push_back(variant_string(std::move(value.get_ref<std::string&>())));
        } else {
            split.json += dump(value);
        }
    }
    split.json += '}';
    return split;
}

}  // namespace devodiz::framework
