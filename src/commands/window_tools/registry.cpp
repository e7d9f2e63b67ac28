#include "commands/window_tools/registry.hpp"

namespace devodiz::commands::window_tools {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::window_tools
