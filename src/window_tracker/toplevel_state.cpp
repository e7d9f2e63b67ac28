#include "window_tracker/toplevel_state.hpp"

#include <cstdint>
#include <cstring>

namespace devodiz::window_tracker::imp {
namespace {

constexpr std::uint32_t k_minimized = 1;
constexpr std::uint32_t k_activated = 2;

}  // namespace

ToplevelState decode_toplevel_state(std::span<const std::byte> bytes) {
    ToplevelState state;
    for (std::size_t at = 0; at + sizeof(std::uint32_t) <= bytes.size();
         at += sizeof(std::uint32_t)) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof value);  // the array need not be aligned
        state.minimized = state.minimized || value == k_minimized;
        state.activated = state.activated || value == k_activated;
    }
    return state;
}

}  // namespace devodiz::window_tracker::imp
