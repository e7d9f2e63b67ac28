#pragma once

// The output-management global of the test compositor: it describes a set of outputs to every
// client that binds it (wlr-randr, one client per run) and applies the whole configurations
// they send, as a wlroots compositor does, so that a real wlr-randr can change outputs that a
// headless compositor cannot. Compositor thread only, except where noted.

#include <wayland-server-core.h>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace devodiz::test {

struct FakeOutput {
    struct Mode {
        int width = 0;
        int height = 0;
        int refresh = 0;  // mHz
        bool preferred = false;

        bool operator==(const Mode&) const = default;
    };
    std::string name;
    std::string description;
    std::vector<Mode> modes;  // never empty
    bool enabled = true;
    std::size_t current_mode = 0;
    int x = 0;
    int y = 0;
    int transform = 0;  // a wl_output transform value
    double scale = 1.0;

    bool operator==(const FakeOutput&) const = default;
};

/// How a configuration ended: "succeeded", "failed" or "cancelled", and the outputs after it.
using AppliedSink =
    std::function<void(const std::string& result, const std::vector<FakeOutput>& outputs)>;

class FakeOutputManager {
  public:
    /// Creates the global on `display`; `applied` hears of every applied configuration.
    FakeOutputManager(wl_display* display, std::vector<FakeOutput> outputs, AppliedSink applied);
    ~FakeOutputManager();
    FakeOutputManager(const FakeOutputManager&) = delete;
    FakeOutputManager& operator=(const FakeOutputManager&) = delete;

    struct Binding;  // one client's manager object, its heads and modes
    struct Settings;
    struct Configuration;
    friend struct OutputRequests;

  private:
    static void bind(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    void describe(Binding& binding, std::size_t output);
    void finish(wl_resource* configuration, bool apply);  // apply, or only test

    wl_global* global_ = nullptr;
    std::vector<FakeOutput> outputs_;
    AppliedSink applied_;
    std::uint32_t serial_ = 1;
    std::list<Binding> bindings_;
};

}  // namespace devodiz::test
