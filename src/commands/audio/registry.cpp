#include "commands/audio/registry.hpp"

namespace devodiz::commands::audio {

static_assert(well_formed(k_area), "the table is sorted by name, each name once");

}  // namespace devodiz::commands::audio
