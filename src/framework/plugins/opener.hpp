#pragma once

#include "framework/plugin.hpp"

namespace devodiz::framework::plugins {

/// Opens URLs with the system opener. Its page script hands links that ask for a new window
/// (target "_blank", or Ctrl/Shift held) to the system browser instead of navigating.
class OpenerPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "opener"; }
    std::string init_script() const override;
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
};

/// True for the schemes the link interception and `open_url` hand to the system opener.
bool is_external_link_scheme(std::string_view url);

}  // namespace devodiz::framework::plugins
