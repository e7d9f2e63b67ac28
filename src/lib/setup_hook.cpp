#include "lib/setup_hook.hpp"

namespace devodiz::lib {

std::expected<void, std::string> setup_hook(framework::AppHandle&) {
    return {};
}

}  // namespace devodiz::lib
