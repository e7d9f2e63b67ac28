#pragma once

#include "route_table.hpp"

#include <span>
#include <string>
#include <string_view>

namespace devodiz::agent {

/// What the data widgets ask of the agent: POST "/save_doc" writes {title, content} as a text
/// file in $HOME/Desktop, POST "/api/transform" hands `data` back unchanged (a test
/// scripts any other answer), and GET "/api/items" answers a small fixed list of tasks.
std::span<const Route> data_routes();

/// A document title as a file name: path separators, ".." and control characters removed,
/// cut to a length any file system takes; "Untitled" when nothing is left.
std::string document_file_name(std::string_view title);

}  // namespace devodiz::agent
