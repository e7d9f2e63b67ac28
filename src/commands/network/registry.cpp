#include "commands/network/registry.hpp"

namespace devodiz::commands::network {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::network
