#pragma once

#include "framework/app.hpp"

#include <memory>
#include <optional>

namespace devodiz::lib {

/// Hands the running application to a handler that the framework calls without it (the
/// window-event handler). Filled by the setup hook; main thread only. It holds the application
/// weakly, so the application's own handlers do not keep it alive.
class AppSlot {
  public:
    void fill(const framework::AppHandle& app) { core_ = app.core(); }
    std::optional<framework::AppHandle> get() const {
        if (auto core = core_.lock()) {
            return framework::AppHandle(std::move(core));
        }
        return std::nullopt;
    }

  private:
    std::weak_ptr<framework::AppCore> core_;
};

}  // namespace devodiz::lib
