#include "lib/rendering_env.hpp"

#include <cstdlib>

namespace devodiz::lib {

void prepare_rendering_environment() {
    // overwrite = 0 keeps a value that is present, the empty value included.
    ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
}

}  // namespace devodiz::lib
