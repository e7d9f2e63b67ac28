#pragma once

#include <nlohmann/json.hpp>

namespace devodiz::agent {

/// The LIST_FILES tool over this machine's file system. `args`: `path` (empty: the home
/// directory) and `show_hidden` (false leaves out names starting with "."). Answers
/// {success: true, path (resolved), items: [{name, path, is_dir, size}]} or
/// {success: false, error}.
nlohmann::json list_files(const nlohmann::json& args);

}  // namespace devodiz::agent
