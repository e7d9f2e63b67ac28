#include "commands/display/registry.hpp"

namespace devodiz::commands::display {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::display
