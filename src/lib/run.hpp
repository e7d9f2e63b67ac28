#pragma once

namespace devodiz::lib {

/// Starts the shell and runs its event loop; never returns. `argv` is read only by the test
/// build (for "--automation").
[[noreturn]] void run(int argc, char** argv);

}  // namespace devodiz::lib
