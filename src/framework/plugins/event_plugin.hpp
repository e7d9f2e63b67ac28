#pragma once

#include "framework/plugin.hpp"

namespace devodiz::framework::plugins {

/// The event group as a command group ("plugin:event|…"); the bridge's own `emit` takes the
/// same road:
/// - emit {event, payload?} → null; routed by the permission sets like a page's emit
/// - emit_to {target: label | {label}, event, payload?} → null; to that web view's page only
/// - listen {event}, unlisten {event, eventId?} → null; listeners live in the page
class EventPlugin final : public Plugin {
  public:
    std::string_view name() const override { return "event"; }
    void handle(std::string_view command, Invoke invoke, AppHandle& app) override;
};

}  // namespace devodiz::framework::plugins
