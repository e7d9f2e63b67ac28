#include "commands/bluetooth/registry.hpp"

namespace devodiz::commands::bluetooth {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::bluetooth
