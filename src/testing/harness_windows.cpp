#include "testing/harness_windows.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace devodiz::testing {
namespace {

// A window larger than this is a typing error, not a screen.
constexpr int k_max_screen_side = 16384;  // px

std::optional<int> whole_number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::optional<ScreenSize> screen_size_from_text(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    auto width = whole_number(text.substr(0, x), 1, k_max_screen_side);
    auto height = whole_number(text.substr(x + 1), 1, k_max_screen_side);
    if (!width || !height) {
        return std::nullopt;
    }
    return ScreenSize{*width, *height};
}

std::optional<std::string> loopback_address_from_text(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view host = text.substr(0, colon);
    if (host != "127.0.0.1" && host != "localhost" && host != "[::1]") {
        return std::nullopt;
    }
    if (!whole_number(text.substr(colon + 1), 1, 65535)) {
        return std::nullopt;
    }
    return std::string(text);
}

void adjust_windows_from_environment(std::vector<framework::WindowConfig>& windows) {
    const std::string_view services = environment("DEVODIZ_TEST_SERVICES");
    const auto address = loopback_address_from_text(services);
    if (!services.empty() && !address) {
        std::fprintf(stderr, "DEVODIZ_TEST_SERVICES=%.*s is not a loopback HOST:PORT; ignored\n",
                     static_cast<int>(services.size()), services.data());
    }
    const std::string_view screen = environment("DEVODIZ_TEST_SCREEN");
    const auto size = screen_size_from_text(screen);
    if (!screen.empty() && !size) {
        std::fprintf(stderr, "DEVODIZ_TEST_SCREEN=%.*s is not WIDTHxHEIGHT; ignored\n",
                     static_cast<int>(screen.size()), screen.data());
    }
    for (framework::WindowConfig& window : windows) {
        if (address && window.label == "main") {
            window.url += (window.url.find('?') == std::string::npos ? "?" : "&");
            window.url += "services=" + *address;
        }
        if (size && window.fullscreen) {
            window.width = size->width;
            window.height = size->height;
            window.center = false;
        }
    }
}

}  // namespace devodiz::testing
