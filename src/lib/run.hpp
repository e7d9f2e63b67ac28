#pragma once

namespace devodiz::lib {

/// Starts the shell with this build's test hooks (none in the product) and runs its event loop;
/// never returns. `argv` is read only for "--automation", which only the test build accepts.
[[noreturn]] void run(int argc, char** argv);

}  // namespace devodiz::lib
