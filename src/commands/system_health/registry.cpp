#include "commands/system_health/registry.hpp"

namespace devodiz::commands::system_health {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::system_health
