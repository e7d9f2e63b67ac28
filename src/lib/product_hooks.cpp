#include "lib/test_hooks.hpp"

namespace devodiz::lib {

// The product carries no test seam: every hook stays empty.
TestHooks build_test_hooks() {
    return {};
}

}  // namespace devodiz::lib
