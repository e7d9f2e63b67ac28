#include "commands/power/registry.hpp"

namespace devodiz::commands::power {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::power
