#include "commands/linux_native/bluez/letter_case.hpp"

#include "text/ascii_case.hpp"

#include <glib.h>

#include <memory>
#include <string_view>

namespace devodiz::commands::linux_native::bluez {
namespace {

using CaseMapping = gchar* (*)(const gchar*, gssize);

/// GLib's mappings stop at a NUL, so each run between NULs is mapped on its own.
std::string mapped(const std::string& text, CaseMapping mapping, bool upper) {
    if (!g_utf8_validate_len(text.data(), static_cast<gsize>(text.size()), nullptr)) {
        return upper ? text::ascii_upper(text) : text::ascii_lower(text);
    }
    std::string result;
    std::string_view rest(text);
    while (true) {
        const auto nul = rest.find('\0');
        const std::string_view run = rest.substr(0, nul);
        if (!run.empty()) {
            const std::unique_ptr<gchar, decltype(&g_free)> piece(
                mapping(run.data(), static_cast<gssize>(run.size())), &g_free);
            result += piece.get();
        }
        if (nul == std::string_view::npos) {
            return result;
        }
        result.push_back('\0');
        rest.remove_prefix(nul + 1);
    }
}

}  // namespace

std::string unicode_upper(const std::string& text) {
    return mapped(text, g_utf8_strup, true);
}

std::string unicode_lower(const std::string& text) {
    return mapped(text, g_utf8_strdown, false);
}

}  // namespace devodiz::commands::linux_native::bluez
