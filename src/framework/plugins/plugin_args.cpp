#include "framework/plugins/plugin_args.hpp"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace devodiz::framework::plugins {

std::expected<std::string, std::string> text_arg(const nlohmann::json& args, std::string_view key,
                                                 std::string_view command) {
    const std::string k(key);
    auto it = args.find(k);
    if (it == args.end() || it->is_null()) {
        return std::unexpected("invalid args `" + k + "` for command `" + std::string(command) +
                               "`: command " + std::string(command) + " missing required key " + k);
    }
    if (!it->is_string()) {
        return std::unexpected("invalid args `" + k + "` for command `" + std::string(command) +
                               "`: invalid type: " + std::string(it->type_name()) +
                               ", expected a string");
    }
    return it->get<std::string>();
}

bool option_flag(const nlohmann::json& args, std::string_view object_key, std::string_view key) {
    auto options = args.find(std::string(object_key));
    if (options == args.end() || !options->is_object()) {
        return false;
    }
    auto flag = options->find(std::string(key));
    return flag != options->end() && flag->is_boolean() && flag->get<bool>();
}

namespace {

template <typename Check>
std::expected<std::string, std::string> checked(const AppHandle& app, const Invoke& invoke,
                                                std::string_view key, std::string_view command,
                                                Check check) {
    auto path = text_arg(invoke.args, key, command);
    if (!path) {
        return path;
    }
    const auto& authority = app.context().permissions;
    if (!invoke.scope || !authority) {
        return std::unexpected("forbidden path: " + *path);
    }
    return check(*authority, *invoke.scope, *path);
}

}  // namespace

std::expected<std::string, std::string> scoped_path(const AppHandle& app, const Invoke& invoke,
                                                    std::string_view key,
                                                    std::string_view command) {
    return checked(app, invoke, key, command,
                   [](const auto& authority, const auto& scope, const std::string& path) {
                       return authority.check_path(scope, path);
                   });
}

std::expected<std::string, std::string> scoped_entry(const AppHandle& app, const Invoke& invoke,
                                                     std::string_view key,
                                                     std::string_view command) {
    return checked(app, invoke, key, command,
                   [](const auto& authority, const auto& scope, const std::string& path) {
                       return authority.check_entry(scope, path);
                   });
}

std::string base64_encode(std::string_view bytes) {
    return base64_between(bytes, "", "");
}

std::string base64_between(std::string_view bytes, std::string_view before,
                           std::string_view after) {
    std::string text;
    text.reserve(before.size() + Base64Appender::most_for(bytes.size()) + after.size());
    text.append(before);
    Base64Appender encoder(text);
    encoder.add(bytes);
    encoder.finish();
    text.append(after);
    return text;
}

void Base64Appender::add(std::string_view bytes) {
    // Written in place behind what is there; with the text reserved ahead, no step moves it.
    const std::size_t at = out_.size();
    out_.resize_and_overwrite(at + most_for(bytes.size()), [&](char* out, std::size_t) {
        return at + g_base64_encode_step(reinterpret_cast<const guchar*>(bytes.data()),
                                         bytes.size(), FALSE, out + at, &state_, &save_);
    });
}

void Base64Appender::finish() {
    const std::size_t at = out_.size();
    out_.resize_and_overwrite(at + 4, [&](char* out, std::size_t) {
        return at + g_base64_encode_close(FALSE, out + at, &state_, &save_);
    });
}

std::optional<std::string> base64_decode(std::string_view text) {
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!ok) {
            return std::nullopt;
        }
    }
    const std::string owned(text);
    gsize length = 0;
    std::unique_ptr<guchar, decltype(&g_free)> raw(g_base64_decode(owned.c_str(), &length),
                                                   &g_free);
    return std::string(reinterpret_cast<const char*>(raw.get()), length);
}

}  // namespace devodiz::framework::plugins
