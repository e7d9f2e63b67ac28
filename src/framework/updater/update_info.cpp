#include "framework/updater/update_info.hpp"

#include <sodium.h>
#include <sys/utsname.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace devodiz::framework::updater {
namespace {

using nlohmann::json;

std::expected<std::string, std::string> optional_text(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::string();
    }
    if (!it->is_string()) {
        return std::unexpected(std::string("the update's \"") + key + "\" is not text");
    }
    return it->get<std::string>();
}

std::expected<std::string, std::string> base64_text(std::string_view text) {
    std::vector<unsigned char> out(text.size());
    std::size_t len = 0;
    if (sodium_init() < 0 ||
        sodium_base642bin(out.data(), out.size(), text.data(), text.size(), "\n\r ", &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::unexpected("the update's signature is not Base64 text");
    }
    return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(len));
}

}  // namespace

std::string current_platform() {
    utsname names{};
    if (::uname(&names) != 0) {
        return "linux-unknown";
    }
    return std::string("linux-") + names.machine;
}

std::expected<UpdateInfo, std::string> parse_update_info(std::string_view json_text,
                                                         std::string_view platform) {
    const json doc = json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return std::unexpected("the update endpoint did not answer with a JSON object");
    }
    UpdateInfo info;
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_string() ||
        version->get_ref<const std::string&>().empty()) {
        return std::unexpected("the update endpoint's answer has no \"version\"");
    }
    info.version = version->get<std::string>();
    auto notes = optional_text(doc, "notes");
    auto date = optional_text(doc, "pub_date");
    if (!notes) {
        return std::unexpected(notes.error());
    }
    if (!date) {
        return std::unexpected(date.error());
    }
    info.notes = std::move(*notes);
    info.pub_date = std::move(*date);

    auto platforms = doc.find("platforms");
    if (platforms == doc.end() || !platforms->is_object()) {
        return std::unexpected("the update endpoint's answer has no \"platforms\"");
    }
    auto entry = platforms->find(std::string(platform));
    if (entry == platforms->end() || !entry->is_object()) {
        return std::unexpected("the update offers nothing for the platform " +
                               std::string(platform));
    }
    auto url = entry->find("url");
    if (url == entry->end() || !url->is_string()) {
        return std::unexpected("the update for " + std::string(platform) + " has no \"url\"");
    }
    info.url = url->get<std::string>();
    if (!info.url.starts_with("https://")) {
        return std::unexpected("the update's download address is not an https URL: " + info.url);
    }
    auto signature = entry->find("signature");
    if (signature == entry->end() || !signature->is_string() ||
        signature->get_ref<const std::string&>().empty()) {
        return std::unexpected("the update for " + std::string(platform) + " has no \"signature\"");
    }
    auto decoded = base64_text(signature->get_ref<const std::string&>());
    if (!decoded) {
        return std::unexpected(decoded.error());
    }
    info.signature_file = std::move(*decoded);
    return info;
}

}  // namespace devodiz::framework::updater
