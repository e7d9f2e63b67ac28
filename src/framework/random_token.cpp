#include "framework/random_token.hpp"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace devodiz::framework {

std::string random_token() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0) {
            throw std::runtime_error("no random bytes available for the bridge token");
        }
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char k_hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (auto b : bytes) {
        out += k_hex[b >> 4];
        out += k_hex[b & 0xF];
    }
    return out;
}

}  // namespace devodiz::framework
