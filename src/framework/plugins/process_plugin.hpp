#pragma once

#include "framework/plugin.hpp"

namespace devodiz::framework::plugins {

/// Ending the process ("plugin:process|…"):
/// - exit {code?: integer, default 0}: the exit event runs, then the process ends with `code`
/// - restart {}: the exit event runs, then the program starts again from /proc/self/exe
/// Both resolve with null before the loop ends.
class ProcessPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "process"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
};

}  // namespace devodiz::framework::plugins
