#pragma once

#include <string>

namespace devodiz::framework {

enum class WindowEventKind { CloseRequested, Destroyed, Focused, Unfocused };

/// One event of one window; a handler may cancel a close request.
class WindowEvent {
  public:
    WindowEvent(WindowEventKind kind, std::string label) : kind_(kind), label_(std::move(label)) {}
    WindowEventKind kind() const { return kind_; }
    const std::string& label() const { return label_; }
    void prevent_close() { close_prevented_ = true; }
    bool close_prevented() const { return close_prevented_; }

  private:
    WindowEventKind kind_;
    std::string label_;
    bool close_prevented_ = false;
};

}  // namespace devodiz::framework
