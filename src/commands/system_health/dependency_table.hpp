#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace devodiz::commands::system_health {

/// One system tool the desktop relies on: its key in the answer, the programs that provide it
/// (any one will do) and how to get it.
struct Dependency {
    std::string_view key;
    std::vector<std::string_view> tools;
    std::string_view method;
};

/// The dependencies in probing order.
const std::vector<Dependency>& dependency_table();

}  // namespace devodiz::commands::system_health
