#include "commands/maps/registry.hpp"

namespace devodiz::commands::maps {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::maps
