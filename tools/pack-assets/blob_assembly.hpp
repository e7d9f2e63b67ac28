// The assembler source that places the compressed streams in the program's read-only data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace devodiz::pack_assets {

std::string blob_start_symbol(std::string_view table_name);
std::string blob_end_symbol(std::string_view table_name);

// `.incbin`s the blob file by its absolute path between the two symbols. The blob's SHA-256 is
// written into a comment so that the source, and with it the object, changes whenever the blob
// does (the compiler's dependency output does not list .incbin files).
std::string render_blob_assembly(std::string_view table_name, const std::filesystem::path& blob,
                                 std::span<const std::uint8_t> blob_bytes);

}  // namespace devodiz::pack_assets
