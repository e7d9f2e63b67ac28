#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace devodiz::lib {

inline constexpr std::size_t k_startup_stack_size = 8 * 1024 * 1024;  // bytes

/// Runs `work` on a new thread with a stack of `stack_size` bytes and waits for it to end.
/// Fails only when the thread cannot be created.
std::expected<void, std::string> run_on_thread_with_stack(std::size_t stack_size,
                                                          const std::function<void()>& work);

}  // namespace devodiz::lib
