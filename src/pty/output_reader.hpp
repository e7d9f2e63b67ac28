#pragma once

#include "framework/app.hpp"
#include "runtime/unique_fd.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace devodiz::pty {

/// Bytes taken from the terminal per read, and so the most one "pty://output" event carries.
inline constexpr std::size_t k_output_chunk = 4096;

/// Emits one read of session `id`'s output as a "pty://output" event, decoded on its own.
void emit_output_chunk(const framework::AppHandle& app, std::uint32_t id, std::string_view bytes);

/// Starts the detached reader thread of session `id`: every read of `terminal` (a read handle of
/// the master of its own) becomes one "pty://output" event {id, data}, decoded on its own with
/// U+FFFD for invalid or cut sequences; the end of the output (end of file or a read error)
/// emits "pty://exit" with the id and closes the handle. Fails when no thread can be started.
std::expected<void, std::string> start_output_reader(framework::AppHandle app,
                                                     runtime::UniqueFd terminal, std::uint32_t id);

}  // namespace devodiz::pty
