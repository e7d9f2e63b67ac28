#pragma once

#include "framework/plugin.hpp"

namespace devodiz::framework::plugins {

/// Text on the desktop's clipboard ("plugin:clipboard-manager|…"), through the windowing layer
/// (Wayland data device or X selection), on the main thread:
/// - write_text {text} → null; the text stays available after the shell's window loses focus
/// - read_text {} → the text, or "" when the clipboard holds no text
/// Images, HTML and clearing are not offered.
class ClipboardPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "clipboard-manager"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
};

}  // namespace devodiz::framework::plugins
