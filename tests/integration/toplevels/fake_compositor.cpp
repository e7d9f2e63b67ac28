#include "fake_compositor.hpp"

#include "wlr-foreign-toplevel-management-unstable-v1-server-protocol.h"

#include <wayland-server-protocol.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <stdexcept>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace devodiz::test {
namespace {

constexpr int k_poll_ms = 100;  // ms, the longest the compositor thread sleeps between checks

std::uint32_t resource_id(wl_resource* resource) {
    return wl_resource_get_id(resource);
}

}  // namespace

struct FakeCompositor::SeatGlobal {
    FakeCompositor* owner;
    int index;
    wl_interface advertised;  // wl_seat under the version this global offers
};

// The handle's requests, recorded by name.
struct HandleRequests {
    static FakeCompositor& owner(wl_resource* resource) {
        return *static_cast<FakeCompositor*>(wl_resource_get_user_data(resource));
    }
    static void named(wl_resource* resource, const char* name, int seat = -1) {
        owner(resource).record({resource_id(resource), name, seat});
    }
    static void set_maximized(wl_client*, wl_resource* r) { named(r, "set_maximized"); }
    static void unset_maximized(wl_client*, wl_resource* r) { named(r, "unset_maximized"); }
    static void set_minimized(wl_client*, wl_resource* r) { named(r, "set_minimized"); }
    static void unset_minimized(wl_client*, wl_resource* r) { named(r, "unset_minimized"); }
    static void activate(wl_client*, wl_resource* r, wl_resource* seat) {
        const auto& seats = owner(r).seat_resources_;
        int index = -1;
        for (std::size_t i = 0; i < seats.size(); ++i) {
            if (seats[i] == seat) {
                index = static_cast<int>(i);
            }
        }
        named(r, "activate", index);
    }
    static void close(wl_client*, wl_resource* r) { named(r, "close"); }
    static void set_rectangle(wl_client*, wl_resource* r, wl_resource*, int32_t, int32_t, int32_t,
                              int32_t) {
        named(r, "set_rectangle");
    }
    static void destroy(wl_client*, wl_resource* r) {
        named(r, "destroy");
        wl_resource_destroy(r);
    }
    static void set_fullscreen(wl_client*, wl_resource* r, wl_resource*) {
        named(r, "set_fullscreen");
    }
    static void unset_fullscreen(wl_client*, wl_resource* r) { named(r, "unset_fullscreen"); }
};

namespace {

const struct zwlr_foreign_toplevel_handle_v1_interface k_handle_requests = {
    .set_maximized = HandleRequests::set_maximized,
    .unset_maximized = HandleRequests::unset_maximized,
    .set_minimized = HandleRequests::set_minimized,
    .unset_minimized = HandleRequests::unset_minimized,
    .activate = HandleRequests::activate,
    .close = HandleRequests::close,
    .set_rectangle = HandleRequests::set_rectangle,
    .destroy = HandleRequests::destroy,
    .set_fullscreen = HandleRequests::set_fullscreen,
    .unset_fullscreen = HandleRequests::unset_fullscreen,
};

void on_stop(wl_client*, wl_resource* resource) {
    zwlr_foreign_toplevel_manager_v1_send_finished(resource);
}

const struct zwlr_foreign_toplevel_manager_v1_interface k_manager_requests = {
    .stop = on_stop,
};

}  // namespace

FakeCompositor::FakeCompositor(Config config) : config_(std::move(config)) {
    char dir_template[] = "/tmp/fake-compositor.XXXXXX";
    if (!mkdtemp(dir_template)) {
        throw std::runtime_error("no temporary directory");
    }
    dir_ = dir_template;
    socket_path_ = dir_ + "/wayland-test";

    display_ = wl_display_create();
    loop_ = wl_display_get_event_loop(display_);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path_.c_str(), sizeof address.sun_path - 1);
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 8) != 0 || wl_display_add_socket_fd(display_, listener) != 0) {
        throw std::runtime_error("the test compositor cannot listen");
    }
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wl_event_loop_add_fd(loop_, wake_fd_, WL_EVENT_READABLE, on_wake, this);

    for (std::size_t i = 0; i < config_.seat_versions.size(); ++i) {
        auto global =
            std::make_unique<SeatGlobal>(SeatGlobal{this, static_cast<int>(i), wl_seat_interface});
        global->advertised.version = static_cast<int>(config_.seat_versions[i]);
        wl_global_create(display_, &global->advertised, global->advertised.version, global.get(),
                         bind_seat);
        seat_globals_.push_back(std::move(global));
    }
    seat_resources_.resize(config_.seat_versions.size(), nullptr);
    if (config_.manager_version) {
        // The manager under the version this global offers; binds create the real interface.
        manager_interface_ =
            std::make_unique<wl_interface>(zwlr_foreign_toplevel_manager_v1_interface);
        manager_interface_->version = static_cast<int>(*config_.manager_version);
        wl_global_create(display_, manager_interface_.get(), manager_interface_->version, this,
                         bind_manager);
    }
    if (!config_.outputs.empty()) {
        output_manager_ =
            std::make_unique<FakeOutputManager>(display_, config_.outputs, config_.on_applied);
    }
    thread_ = std::thread([this] { serve(); });
}

FakeCompositor::~FakeCompositor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    const std::uint64_t one = 1;
    static_cast<void>(write(wake_fd_, &one, sizeof one));
    thread_.join();
    wl_display_destroy_clients(display_);
    output_manager_.reset();
    wl_display_destroy(display_);
    ::close(wake_fd_);
    unlink(socket_path_.c_str());
    rmdir(dir_.c_str());
}

void FakeCompositor::serve() {
    for (;;) {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            work.swap(tasks_);
        }
        for (auto& task : work) {
            task();
        }
        wl_display_flush_clients(display_);
        wl_event_loop_dispatch(loop_, k_poll_ms);
        wl_display_flush_clients(display_);
    }
}

int FakeCompositor::on_wake(int fd, std::uint32_t, void*) {
    std::uint64_t count = 0;
    static_cast<void>(read(fd, &count, sizeof count));
    return 0;
}

void FakeCompositor::run_on_thread(std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back([work = std::move(work), done] {
            work();
            done->set_value();
        });
    }
    const std::uint64_t one = 1;
    static_cast<void>(write(wake_fd_, &one, sizeof one));
    finished.wait();
}

void FakeCompositor::record(Request request) {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
    changed_.notify_all();
}

void FakeCompositor::bind_seat(wl_client* client, void* data, std::uint32_t version,
                               std::uint32_t id) {
    auto* global = static_cast<SeatGlobal*>(data);
    FakeCompositor& self = *global->owner;
    wl_resource* seat =
        wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(seat, nullptr, &self, nullptr);
    self.seat_resources_[global->index] = seat;
    std::lock_guard lock(self.mutex_);
    self.seat_bind_versions_.push_back(version);
    self.changed_.notify_all();
}

void FakeCompositor::bind_manager(wl_client* client, void* data, std::uint32_t version,
                                  std::uint32_t id) {
    FakeCompositor& self = *static_cast<FakeCompositor*>(data);
    self.client_ = client;
    self.manager_ = wl_resource_create(client, &zwlr_foreign_toplevel_manager_v1_interface,
                                       static_cast<int>(version), id);
    wl_resource_set_implementation(self.manager_, &k_manager_requests, &self, nullptr);
    std::lock_guard lock(self.mutex_);
    self.manager_bind_version_ = version;
    self.changed_.notify_all();
}

bool FakeCompositor::wait_bound(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return config_.manager_version ? manager_bind_version_.has_value()
                                       : seat_bind_versions_.size() == config_.seat_versions.size();
    });
}

std::vector<std::uint32_t> FakeCompositor::seat_bind_versions() {
    std::lock_guard lock(mutex_);
    return seat_bind_versions_;
}

std::optional<std::uint32_t> FakeCompositor::manager_bind_version() {
    std::lock_guard lock(mutex_);
    return manager_bind_version_;
}

wl_resource* FakeCompositor::handle_resource(std::uint32_t id) {
    return client_ ? wl_client_get_object(client_, id) : nullptr;
}

std::uint32_t FakeCompositor::announce() {
    std::uint32_t id = 0;
    run_on_thread([&] {
        wl_resource* handle =
            wl_resource_create(client_, &zwlr_foreign_toplevel_handle_v1_interface,
                               wl_resource_get_version(manager_), 0);
        wl_resource_set_implementation(handle, &k_handle_requests, this, nullptr);
        zwlr_foreign_toplevel_manager_v1_send_toplevel(manager_, handle);
        id = resource_id(handle);
    });
    return id;
}

void FakeCompositor::title(std::uint32_t id, const std::string& text) {
    run_on_thread(
        [&] { zwlr_foreign_toplevel_handle_v1_send_title(handle_resource(id), text.c_str()); });
}

void FakeCompositor::app_id(std::uint32_t id, const std::string& text) {
    run_on_thread(
        [&] { zwlr_foreign_toplevel_handle_v1_send_app_id(handle_resource(id), text.c_str()); });
}

void FakeCompositor::state(std::uint32_t id, const std::vector<std::uint32_t>& values) {
    std::vector<std::uint8_t> bytes(values.size() * sizeof(std::uint32_t));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    state_bytes(id, bytes);
}

void FakeCompositor::state_bytes(std::uint32_t id, const std::vector<std::uint8_t>& bytes) {
    run_on_thread([&] {
        wl_array array;
        wl_array_init(&array);
        if (!bytes.empty()) {
            std::memcpy(wl_array_add(&array, bytes.size()), bytes.data(), bytes.size());
        }
        zwlr_foreign_toplevel_handle_v1_send_state(handle_resource(id), &array);
        wl_array_release(&array);
    });
}

void FakeCompositor::done(std::uint32_t id) {
    run_on_thread([&] { zwlr_foreign_toplevel_handle_v1_send_done(handle_resource(id)); });
}

void FakeCompositor::closed(std::uint32_t id) {
    run_on_thread([&] { zwlr_foreign_toplevel_handle_v1_send_closed(handle_resource(id)); });
}

void FakeCompositor::drop_client() {
    run_on_thread([&] {
        if (client_) {
            wl_client_destroy(client_);
            client_ = nullptr;
            manager_ = nullptr;
        }
    });
}

std::vector<FakeCompositor::Request> FakeCompositor::wait_requests(
    std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
    return requests_;
}

}  // namespace devodiz::test
