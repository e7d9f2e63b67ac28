#pragma once

// A small compositor on libwayland-server for the window tracker's tests: it offers wl_seat
// globals and the foreign-toplevel manager at chosen versions, announces windows and sends
// their events on the test's command, and records the requests the tracker sends back. With
// outputs configured it also serves output management (see fake_output_manager.hpp) to any
// number of clients. It runs on a thread of its own; every call below waits until the
// compositor thread has done it.

#include "fake_output_manager.hpp"

#include <wayland-server-core.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace devodiz::test {

class FakeCompositor {
  public:
    struct Config {
        std::vector<std::uint32_t> seat_versions = {7};    // one wl_seat global per entry
        std::optional<std::uint32_t> manager_version = 3;  // none: no manager global
        std::vector<FakeOutput> outputs;                   // none: no output-management global
        AppliedSink on_applied;                            // called on the compositor thread
    };

    /// A request of the tracker on a window's handle.
    struct Request {
        std::uint32_t id = 0;  // the handle's object id
        std::string name;      // "activate", "set_minimized", "close", "destroy", ...
        int seat = -1;         // for "activate": the index of the seat global it names
    };

    explicit FakeCompositor(Config config);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    /// The listening socket's absolute path, for WAYLAND_DISPLAY.
    const std::string& socket_path() const { return socket_path_; }

    /// Waits until a client has bound the manager (or, without a manager, every seat).
    bool wait_bound(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    /// The versions at which the client bound each seat global, and the manager.
    std::vector<std::uint32_t> seat_bind_versions();
    std::optional<std::uint32_t> manager_bind_version();

    /// Announces a window; returns its handle's object id.
    std::uint32_t announce();
    void title(std::uint32_t id, const std::string& text);
    void app_id(std::uint32_t id, const std::string& text);
    void state(std::uint32_t id, const std::vector<std::uint32_t>& values);
    void state_bytes(std::uint32_t id, const std::vector<std::uint8_t>& bytes);
    void done(std::uint32_t id);
    void closed(std::uint32_t id);
    /// Ends the connection of the client, as a compositor that goes away does.
    void drop_client();

    /// Waits until `count` requests are recorded; returns all recorded so far.
    std::vector<Request> wait_requests(std::size_t count,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5));

  private:
    struct Handle;
    struct SeatGlobal;

    void run_on_thread(std::function<void()> work);
    void serve();
    void record(Request request);
    wl_resource* handle_resource(std::uint32_t id);

    static void bind_seat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
    static void bind_manager(wl_client* client, void* data, std::uint32_t version,
                             std::uint32_t id);
    static int on_wake(int fd, std::uint32_t mask, void* data);
    friend struct HandleRequests;

    Config config_;
    wl_display* display_ = nullptr;
    wl_event_loop* loop_ = nullptr;
    int wake_fd_ = -1;
    std::string dir_;
    std::string socket_path_;
    std::thread thread_;

    std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    std::vector<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::uint32_t> seat_bind_versions_;
    std::optional<std::uint32_t> manager_bind_version_;
    std::vector<Request> requests_;

    // Compositor thread only.
    std::vector<std::unique_ptr<SeatGlobal>> seat_globals_;
    std::unique_ptr<wl_interface> manager_interface_;
    std::unique_ptr<FakeOutputManager> output_manager_;
    wl_client* client_ = nullptr;
    wl_resource* manager_ = nullptr;
    std::vector<wl_resource*> seat_resources_;  // index = seat global
};

}  // namespace devodiz::test
