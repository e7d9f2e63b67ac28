#pragma once

#include "framework/plugin.hpp"

namespace devodiz::framework::plugins {

/// Opens URLs with the system opener. Its page script hands links that ask for a new window
/// (target "_blank", or Ctrl/Shift held) to the system browser instead of navigating.
/// - open_url {url} → null; the URL must match the opener's scope ("mailto:", "tel:", "http:",
///   "https:"); local paths are never opened here
/// - reveal_item_in_dir {path | paths: [path]} → null; the file manager shows the item
class OpenerPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "opener"; }
    std::string init_script() const override;
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
};

/// True for the schemes the link interception and `open_url` hand to the system opener.
bool is_external_link_scheme(std::string_view url);

}  // namespace devodiz::framework::plugins
