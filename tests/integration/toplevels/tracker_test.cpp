// The window tracker against a small compositor of the test's own: the table and its `done`
// rule, the order of the lists, state decoding, closing, seats and version capping, the window
// operations, and what happens when there is no display or the connection is lost.

#include "fake_compositor.hpp"
#include "window_tracker/operations.hpp"
#include "window_tracker/tracker_loop.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace devodiz;
using namespace std::chrono_literals;
using window_tracker::imp::ToplevelInfo;
using List = std::vector<ToplevelInfo>;

namespace {

/// Every list the tracker emitted, in order.
class Emissions {
  public:
    void add(const List& list) {
        std::lock_guard lock(mutex_);
        lists_.push_back(list);
        changed_.notify_all();
    }
    /// Waits for the `count`-th emission; returns everything so far.
    std::vector<List> wait(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5s, [&] { return lists_.size() >= count; });
        return lists_;
    }
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return lists_.size();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<List> lists_;
};

/// A compositor, a table, and the tracker thread connected to them.
class Session {
  public:
    explicit Session(test::FakeCompositor::Config config = {}) : compositor(std::move(config)) {
        thread_ = std::thread([this] {
            window_tracker::imp::run_tracker(table, sink_,
                                             {.wayland_display = compositor.socket_path()});
        });
        bound = compositor.wait_bound();
    }
    ~Session() {
        compositor.drop_client();
        end();
    }
    void end() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    /// A window that has sent its title, app id and first `done`.
    std::uint32_t ready_window(const std::string& title, const std::string& app_id) {
        const std::uint32_t id = compositor.announce();
        compositor.title(id, title);
        compositor.app_id(id, app_id);
        const std::size_t before = emissions.size();
        compositor.done(id);
        emissions.wait(before + 1);
        return id;
    }

    test::FakeCompositor compositor;
    window_tracker::imp::Shared table;
    Emissions emissions;
    bool bound = false;

  private:
    window_tracker::imp::ToplevelSink sink_ = [this](const List& list) { emissions.add(list); };
    std::thread thread_;
};

ToplevelInfo info(std::uint32_t id, std::string title, std::string app_id, bool minimized = false,
                  bool activated = false) {
    return {id, std::move(title), std::move(app_id), minimized, activated};
}

std::string error_of(const std::expected<void, std::string>& result) {
    return result ? std::string("success") : result.error();
}

}  // namespace

TEST(ToplevelTracker, ListsAWindowOnlyFromItsFirstDoneAndEmitsAtEveryDone) {
    Session s;
    ASSERT_TRUE(s.bound);
    // Announced and described, but not complete: in no list, yet reachable by id.
    const std::uint32_t pending = s.compositor.announce();
    s.compositor.title(pending, "Pending");
    s.compositor.app_id(pending, "pending");

    const std::uint32_t id = s.ready_window("first", "demo");
    s.compositor.title(id, "second");
    s.compositor.done(id);
    s.compositor.done(id);
    const auto lists = s.emissions.wait(3);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], List{info(id, "first", "demo")});
    EXPECT_EQ(lists[1], List{info(id, "second", "demo")});
    EXPECT_EQ(lists[2], lists[1]);
    EXPECT_EQ(window_tracker::imp::list(s.table), lists[2]);

    EXPECT_EQ(error_of(window_tracker::imp::close(s.table, pending)), "success");
    const auto requests = s.compositor.wait_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, pending);
    EXPECT_EQ(requests[0].name, "close");
}

TEST(ToplevelTracker, DecodesMinimisedAndActivatedAndIgnoresATrailingPartialValue) {
    Session s;
    ASSERT_TRUE(s.bound);
    const std::uint32_t id = s.ready_window("w", "app");
    s.compositor.state(id, {1});  // minimised, which sway never sends
    s.compositor.done(id);
    // 0 and 2, then one stray byte that would read as "minimised" if it were taken.
    s.compositor.state_bytes(id, {0, 0, 0, 0, 2, 0, 0, 0, 1});
    s.compositor.done(id);
    s.compositor.state(id, {1, 2, 3, 0});
    s.compositor.done(id);
    s.compositor.state(id, {});
    s.compositor.done(id);
    const auto lists = s.emissions.wait(5);
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(lists[1], List{info(id, "w", "app", true, false)});
    EXPECT_EQ(lists[2], List{info(id, "w", "app", false, true)});
    EXPECT_EQ(lists[3], List{info(id, "w", "app", true, true)});
    EXPECT_EQ(lists[4], List{info(id, "w", "app", false, false)});
}

TEST(ToplevelTracker, ClosedDestroysTheHandleAndEmitsTheListWithoutIt) {
    Session s;
    ASSERT_TRUE(s.bound);
    const std::uint32_t gone = s.ready_window("gone", "a");
    const std::uint32_t stays = s.ready_window("stays", "b");
    const std::uint32_t never_ready = s.compositor.announce();

    s.compositor.closed(gone);
    auto lists = s.emissions.wait(3);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[2], List{info(stays, "stays", "b")});
    const auto requests = s.compositor.wait_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].id, gone);
    EXPECT_EQ(requests[0].name, "destroy");
    EXPECT_EQ(error_of(window_tracker::imp::activate(s.table, gone)), "unknown toplevel");

    // A window that never completed leaves with one more, unchanged, list.
    s.compositor.closed(never_ready);
    lists = s.emissions.wait(4);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[3], lists[2]);
}

TEST(ToplevelTracker, OrdersEveryListByIdWhateverTheOrderOfAnnouncement) {
    Session s;
    ASSERT_TRUE(s.bound);
    // Three handles, two of them let go again: the compositor hands their ids out anew, last
    // freed first, so the next windows arrive with ids that run backwards.
    const std::uint32_t a = s.compositor.announce();
    const std::uint32_t b = s.ready_window("b", "b");
    const std::uint32_t c = s.compositor.announce();
    s.compositor.closed(a);
    s.compositor.closed(c);
    s.compositor.wait_requests(2);  // both destroyed: their ids are free
    const std::uint32_t d = s.ready_window("d", "d");
    const std::uint32_t e = s.ready_window("e", "e");
    ASSERT_GT(d, b);
    ASSERT_LT(e, b);  // announced after b and d, yet the smallest id

    const auto lists = s.emissions.wait(5);
    EXPECT_EQ(lists.back(), (List{info(e, "e", "e"), info(b, "b", "b"), info(d, "d", "d")}));
    EXPECT_EQ(window_tracker::imp::list(s.table), lists.back());
}

TEST(ToplevelTracker, KeepsTheFirstSeatAndCapsTheVersionsItBinds) {
    struct Row {
        std::vector<std::uint32_t> seats;
        std::uint32_t manager;
        std::vector<std::uint32_t> seats_bound;
        std::uint32_t manager_bound;
    };
    const Row rows[] = {
        {{9, 5}, 4, {7, 5}, 3},
        {{7}, 2, {7}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.manager);
        Session s({.seat_versions = row.seats, .manager_version = row.manager});
        ASSERT_TRUE(s.bound);
        const std::uint32_t id = s.ready_window("w", "app");
        EXPECT_EQ(s.compositor.seat_bind_versions(), row.seats_bound);
        EXPECT_EQ(s.compositor.manager_bind_version(), row.manager_bound);

        EXPECT_EQ(error_of(window_tracker::imp::activate(s.table, id)), "success");
        const auto requests = s.compositor.wait_requests(1);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].name, "activate");
        EXPECT_EQ(requests[0].seat, 0);  // the first seat announced
    }
}

TEST(ToplevelTracker, WithoutASeatOnlyActivationFailsAndAnUnknownIdIsToldFirst) {
    Session s({.seat_versions = {}, .manager_version = 3});
    ASSERT_TRUE(s.bound);
    const std::uint32_t id = s.ready_window("w", "app");
    EXPECT_EQ(error_of(window_tracker::imp::activate(s.table, id + 1000)), "unknown toplevel");
    EXPECT_EQ(error_of(window_tracker::imp::activate(s.table, id)), "no seat");
    EXPECT_EQ(error_of(window_tracker::imp::minimize(s.table, id)), "success");
    EXPECT_EQ(error_of(window_tracker::imp::minimize(s.table, id)), "success");
    const auto requests = s.compositor.wait_requests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].name, "set_minimized");
    EXPECT_EQ(requests[1].name, "set_minimized");
}

TEST(ToplevelTracker, ALostConnectionEmptiesTheTableTellsTheInterfaceAndFailsTheCommands) {
    Session s;
    ASSERT_TRUE(s.bound);
    const std::uint32_t id = s.ready_window("w", "app");
    testing::internal::CaptureStderr();
    s.compositor.drop_client();
    s.end();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[taskbar] Wayland connection lost, taskbar disabled.\n"), std::string::npos)
        << err;
    const auto lists = s.emissions.wait(2);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1], List{});
    EXPECT_EQ(window_tracker::imp::list(s.table), List{});
    EXPECT_EQ(error_of(window_tracker::imp::activate(s.table, id)), "unknown toplevel");
    EXPECT_EQ(error_of(window_tracker::imp::close(s.table, id)), "unknown toplevel");
    std::lock_guard lock(s.table.mutex);
    EXPECT_FALSE(s.table.connection);
    EXPECT_FALSE(s.table.seat);
}

TEST(ToplevelTracker, WithoutADisplayItSaysSoAndTheTableStaysEmpty) {
    using Env = window_tracker::imp::DisplayEnvironment;
    struct Row {
        Env environment;
        std::string why;
    };
    const Row rows[] = {
        {Env{}, "Could not find wayland compositor"},
        {Env{.wayland_display = "wayland-0"},
         "XDG_RUNTIME_DIR is invalid or not set in the environment"},
        {Env{.wayland_display = "wayland-0", .xdg_runtime_dir = "relative"},
         "XDG_RUNTIME_DIR is invalid or not set in the environment"},
        {Env{.wayland_display = "/nonexistent/wayland-0"}, "Could not find wayland compositor"},
    };
    for (const Row& row : rows) {
        window_tracker::imp::Shared table;
        Emissions emissions;
        testing::internal::CaptureStderr();
        window_tracker::imp::run_tracker(
            table, [&](const List& list) { emissions.add(list); }, row.environment);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "[taskbar] no Wayland display, taskbar disabled: " + row.why + "\n");
        EXPECT_EQ(emissions.size(), 0u);
        EXPECT_EQ(window_tracker::imp::list(table), List{});
        EXPECT_EQ(error_of(window_tracker::imp::activate(table, 1)), "unknown toplevel");
        EXPECT_EQ(error_of(window_tracker::imp::minimize(table, 1)), "unknown toplevel");
        EXPECT_EQ(error_of(window_tracker::imp::close(table, 1)), "unknown toplevel");
    }
}
