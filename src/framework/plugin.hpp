#pragma once

#include "framework/invoke.hpp"

#include <string>
#include <string_view>

namespace devodiz::framework {

class AppHandle;

/// A group of built-in commands ("plugin:<name>|<command>") with an optional page script.
class Plugin {
  public:
    virtual ~Plugin() = default;
    virtual std::string_view name() const = 0;
    /// Script added to every application page after the bridge, or empty.
    virtual std::string init_script() const { return {}; }
    /// Called once the application is built, before any window exists.
    virtual void setup(AppHandle& /*app*/) {}
    /// Handles "plugin:<name>|<command>"; `command` is the part after '|'.
    virtual void handle(std::string_view command, Invoke invoke, AppHandle& app) = 0;
    /// Called on the exit path, in reverse registration order.
    virtual void on_exit() {}
};

}  // namespace devodiz::framework
