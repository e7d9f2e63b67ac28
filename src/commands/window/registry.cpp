#include "commands/window/registry.hpp"

namespace devodiz::commands::window {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::window
