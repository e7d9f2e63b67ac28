#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>

namespace devodiz::agent {

/// The folder a test chose for the file tools, if any.
using FileRoot = std::optional<std::filesystem::path>;

// The file tools over the folder a test chose (`root`), which stands for both "/" and "~":
// every path they take or answer with lies inside it, and ".." never climbs above it. An
// existing destination is refused ({success: false, error}). Without a root, LIST_FILES lists
// this machine's file system (the empty path: home) and the others refuse.

/// `path`, `show_hidden` → {success, path, items: [{name, path, is_dir, size, modified}]}.
nlohmann::json list_files_tool(const nlohmann::json& args, const FileRoot& root);
/// `query`, `path` → {success, items}: names under `path` holding the query, any case.
nlohmann::json search_files_tool(const nlohmann::json& args, const FileRoot& root);
/// `path`, `lines` → {success, content}: the file's first `lines` lines.
nlohmann::json read_file_context_tool(const nlohmann::json& args, const FileRoot& root);
/// `path` → {success, message}.
nlohmann::json create_folder_tool(const nlohmann::json& args, const FileRoot& root);
/// `path` → {success, message}; a link goes itself, never what it points to.
nlohmann::json delete_file_tool(const nlohmann::json& args, const FileRoot& root);
/// `source`, `destination` → {success, message}.
nlohmann::json move_file_tool(const nlohmann::json& args, const FileRoot& root);
/// `source`, `destination` → {success, message}; folders with their contents, links as links.
nlohmann::json copy_file_tool(const nlohmann::json& args, const FileRoot& root);

}  // namespace devodiz::agent
