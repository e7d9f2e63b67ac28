// The window tracker's pure parts: state decoding, the snapshot's order and `done` rule, the
// commands on a table that never connected, and a thread that cannot start. The JSON form is
// checked where it matters, in what the page receives (tests/e2e/toplevels.test.mjs).

#include "window_tracker/operations.hpp"
#include "window_tracker/shared.hpp"
#include "window_tracker/toplevel_state.hpp"
#include "window_tracker/tracker.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <system_error>

using namespace devodiz::window_tracker::imp;

namespace {

std::vector<std::byte> bytes_of(const std::vector<std::uint32_t>& values,
                                std::vector<std::uint8_t> trailing = {}) {
    std::vector<std::byte> bytes(values.size() * 4 + trailing.size());
    std::memcpy(bytes.data(), values.data(), values.size() * 4);
    std::memcpy(bytes.data() + values.size() * 4, trailing.data(), trailing.size());
    return bytes;
}

}  // namespace

TEST(ToplevelState, ReadsMinimisedAndActivatedFromAnyPosition) {
    struct Row {
        std::vector<std::byte> bytes;
        bool minimized;
        bool activated;
    };
    const Row rows[] = {
        {bytes_of({}), false, false},
        {bytes_of({0, 3}), false, false},
        {bytes_of({1, 2}), true, true},
        {bytes_of({3, 2}), false, true},
        {bytes_of({7, 1, 99}), true, false},
        // Nine bytes: two values, the ninth byte (which alone would read as 1) is ignored.
        {bytes_of({0, 2}, {1}), false, true},
        {bytes_of({}, {1, 0, 0}), false, false},
    };
    for (const Row& row : rows) {
        const ToplevelState state = decode_toplevel_state(row.bytes);
        EXPECT_EQ(state.minimized, row.minimized) << row.bytes.size();
        EXPECT_EQ(state.activated, row.activated) << row.bytes.size();
    }
}

TEST(ToplevelSnapshot, ListsReadyWindowsOnlyOrderedById) {
    Shared table;
    for (const std::uint32_t id : {40u, 12u, 31u, 5u}) {
        table.infos[id] = ToplevelInfo{.id = id, .title = "t" + std::to_string(id)};
        table.ready[id] = id != 5;  // 5 has not sent its first done
    }
    table.ready[77] = true;  // a done for an id without a record lists nothing
    std::vector<std::uint32_t> ids;
    for (const ToplevelInfo& info : snapshot(table)) {
        ids.push_back(info.id);
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{12, 31, 40}));
}

TEST(ToplevelCommands, OnATableThatNeverConnectedListNothingAndKnowNoWindow) {
    Shared table;
    EXPECT_TRUE(list(table).empty());
    EXPECT_EQ(activate(table, 1).error(), "unknown toplevel");
    EXPECT_EQ(minimize(table, 1).error(), "unknown toplevel");
    EXPECT_EQ(close(table, 4294967295u).error(), "unknown toplevel");
    flush(table);  // nothing to flush, nothing happens
}

TEST(ToplevelStart, FailsWithTheStartUpTextWhenNoThreadCanBeCreated) {
    const ThreadLauncher refuse = [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    const auto started = start(devodiz::framework::AppHandle(nullptr), refuse);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), "failed to spawn thread");
}
