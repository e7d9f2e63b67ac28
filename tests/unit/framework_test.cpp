#include "commands/linux_native/dbus/bus_work.hpp"
#include "commands/linux_native/network_manager/network_bus_areas.hpp"
#include "framework/answer_pieces.hpp"
#include "framework/bridge_pieces.hpp"
#include "framework/channel.hpp"
#include "framework/delivery_queue.hpp"
#include "framework/downloads.hpp"
#include "framework/event_name.hpp"
#include "framework/invoke.hpp"
#include "framework/page_outbox.hpp"
#include "framework/plugins/opener.hpp"
#include "framework/split_payload.hpp"
#include "runtime/main_thread.hpp"
#include "runtime/runtime.hpp"
#include "runtime/transfer_stall.hpp"
#include "runtime/work_limits.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

using namespace devodiz;
using nlohmann::json;

namespace {

/// Iterates the default main context on this thread until `done` or about 5 s passed.
template <class Pred>
bool pump_until(Pred done) {
    GMainContext* ctx = g_main_context_default();
    g_main_context_acquire(ctx);
    for (int i = 0; i < 5000 && !done(); ++i) {
        g_main_context_iteration(ctx, FALSE);
        if (!done()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    g_main_context_release(ctx);
    return done();
}

}  // namespace

TEST(EventName, AcceptsOnlyTheSafeAlphabet) {
    struct Row {
        const char* name;
        bool ok;
    } rows[] = {
        {"state_event", true}, {"pty://output", true}, {"voice-final", true}, {"A:b/c-d_9", true},
        {"", false},           {"with space", false},  {"quote\"", false},    {"angle<", false},
        {"dot.name", false},   {"\xc3\xa9", false}};
    for (const auto& r : rows) {
        EXPECT_EQ(framework::validate_event_name(r.name).has_value(), r.ok) << r.name;
    }
}

TEST(Channel, DecodesOnlyTheChannelForm) {
    std::weak_ptr<framework::DeliveryQueue> none;
    auto ok = framework::Channel::from_arg(json("__CHANNEL__:42"), none, "main");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->id(), 42u);
    EXPECT_EQ(ok->webview_label(), "main");
    for (const json& bad : {json(42), json("__CHANNEL__:"), json("__CHANNEL__:4x"),
                            json("channel:1"), json(nullptr), json::object()}) {
        EXPECT_FALSE(framework::Channel::from_arg(bad, none, "main")) << bad.dump();
    }
    EXPECT_FALSE(ok->send("gone")) << "sending after the queue is gone reports failure";
}

TEST(DeliveryQueue, KeepsOrderAcrossThreadsAndBatches) {
    std::vector<framework::DeliveryQueue::Item> seen;
    auto queue = std::make_shared<framework::DeliveryQueue>(
        [&](std::vector<framework::DeliveryQueue::Item> items) {
            for (auto& i : items) {
                seen.push_back(std::move(i));
            }
        });
    constexpr int k_count = 10000;
    std::thread producer([&] {
        for (int i = 0; i < k_count; ++i) {
            if (i % 2 == 0) {
                queue->push_event(std::nullopt, "burst", std::to_string(i));
            } else {
                queue->push_channel("main", 7, std::to_string(i));
            }
        }
    });
    producer.join();
    ASSERT_TRUE(pump_until([&] { return seen.size() == k_count; }));
    for (int i = 0; i < k_count; ++i) {
        const json item = json::parse(seen[i].json);
        ASSERT_EQ(item["p"].get<int>(), i);
        EXPECT_EQ(item.contains("c"), i % 2 == 1);
        EXPECT_EQ(seen[i].target.has_value(), i % 2 == 1);
    }
}

namespace {

/// An outbox entry of `bytes` bytes of JSON (a string of "x"), numbered in its text.
framework::PageOutbox::Entry entry_of(int number, std::size_t bytes, bool paced = false) {
    std::string json = "\"" + std::to_string(number) + ":";
    json.resize(bytes - 1, 'x');
    json += '"';
    return {std::move(json), {}, {}, nullptr, paced};
}

/// The numbers of the entries a delivery carries, in its order.
std::vector<int> numbers_in(const framework::PageOutbox::Delivery& delivery) {
    const std::string_view body = delivery.body;
    const auto open = body.find("deliver([") + 8;
    const auto close = body.find("],[");
    std::vector<int> numbers;
    for (const auto& item : json::parse(body.substr(open, close - open + 1))) {
        numbers.push_back(std::stoi(item.get<std::string>()));
    }
    return numbers;
}

}  // namespace

TEST(PageOutbox, HandsOverOneDeliveryAtATimeInOrderUpToItsSize) {
    using Added = framework::PageOutbox::Added;
    framework::PageOutbox outbox(100, 10'000);
    int taken = 0;
    for (int i = 0; i < 5; ++i) {
        auto entry = entry_of(i, 30);
        entry.held.push_back(framework::make_taken_notice([&] { ++taken; }));
        ASSERT_EQ(outbox.add(std::move(entry)), Added::Queued);
    }
    auto first = outbox.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(numbers_in(*first), (std::vector<int>{0, 1, 2})) << "as many as fit in 100 bytes";
    EXPECT_FALSE(first->args) << "no texts beside";
    EXPECT_FALSE(outbox.next()) << "nothing more goes while one is in flight";
    ASSERT_EQ(outbox.add(entry_of(5, 250)), Added::Queued);
    const auto serial = first->serial;
    first.reset();
    EXPECT_EQ(taken, 3) << "a delivery's notices go with it";
    EXPECT_FALSE(outbox.answered(serial + 1));
    ASSERT_TRUE(outbox.answered(serial));
    EXPECT_FALSE(outbox.answered(serial)) << "answered once";

    // What waited meanwhile goes together; an entry larger than a delivery goes alone.
    auto second = outbox.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(numbers_in(*second), (std::vector<int>{3, 4}));
    ASSERT_TRUE(outbox.answered(second->serial));
    auto third = outbox.next();
    ASSERT_TRUE(third);
    EXPECT_EQ(numbers_in(*third), (std::vector<int>{5}));
    ASSERT_TRUE(outbox.answered(third->serial));
    EXPECT_TRUE(outbox.idle());

    // Texts beside the script become its parameters, in entry order.
    auto with_texts = entry_of(6, 10);
    std::string long_text(framework::k_side_text_min_bytes, 'y');
    with_texts.texts.push_back(framework::side_text(long_text));
    ASSERT_TRUE(with_texts.texts.back());
    ASSERT_EQ(outbox.add(std::move(with_texts)), Added::Queued);
    auto fourth = outbox.next();
    ASSERT_TRUE(fourth);
    EXPECT_TRUE(fourth->body.ends_with("],[t0]);")) << fourth->body;
    ASSERT_TRUE(fourth->args);
    const auto text = framework::GVariantPtr::adopt(
        g_variant_lookup_value(fourth->args.get(), "t0", G_VARIANT_TYPE_STRING));
    ASSERT_TRUE(text);
    EXPECT_EQ(g_variant_get_string(text.get(), nullptr),
              std::string(framework::k_side_text_min_bytes, 'y'));
}

TEST(PageOutbox, RefusesUnpacedEntriesPastItsBoundUntilHalfIsTaken) {
    using Added = framework::PageOutbox::Added;
    framework::PageOutbox outbox(1'000, 100);
    int refusals = 0;
    auto counted = [&](int number, std::size_t bytes) {
        auto entry = entry_of(number, bytes);
        entry.refused = [&] { ++refusals; };
        return entry;
    };
    ASSERT_EQ(outbox.add(counted(0, 60)), Added::Queued);
    EXPECT_EQ(outbox.add(counted(1, 60)), Added::RefusedFirst);
    EXPECT_EQ(outbox.add(counted(2, 10)), Added::Refused) << "refused until half is taken";
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(outbox.add(entry_of(3, 60, true)), Added::Queued) << "paced entries always go";
    auto delivery = outbox.next();
    ASSERT_TRUE(delivery);
    EXPECT_EQ(numbers_in(*delivery), (std::vector<int>{0, 3}));
    EXPECT_EQ(outbox.add(counted(4, 10)), Added::Refused) << "in flight counts as behind";
    ASSERT_TRUE(outbox.answered(delivery->serial));
    EXPECT_EQ(outbox.add(counted(5, 60)), Added::Queued);

    // A page that is left drops what waits for it, letting its notices go.
    int taken = 0;
    auto held = entry_of(6, 10);
    held.held.push_back(framework::make_taken_notice([&] { ++taken; }));
    ASSERT_EQ(outbox.add(std::move(held)), Added::Queued);
    outbox.clear();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(outbox.idle());
    EXPECT_EQ(outbox.backlog(), 0u);
}

TEST(PageOutbox, HoldsWhatComesAfterEntriesUntilThePageHasRunThem) {
    framework::PageOutbox outbox(100, 10'000);
    std::vector<std::string> ran;
    auto mark = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };
    auto run_settled = [&] {
        for (auto& then : outbox.settled()) {
            then();
        }
    };
    std::function<void()> idle_mark = mark("at once");
    EXPECT_FALSE(outbox.after_entries(std::move(idle_mark))) << "nothing to wait for";
    ASSERT_TRUE(idle_mark) << "left to the caller";

    ASSERT_EQ(outbox.add(entry_of(0, 60)), framework::PageOutbox::Added::Queued);
    ASSERT_TRUE(outbox.after_entries(mark("after 0")));
    ASSERT_EQ(outbox.add(entry_of(1, 60)), framework::PageOutbox::Added::Queued);
    ASSERT_TRUE(outbox.after_entries(mark("after 1")));
    auto first = outbox.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(numbers_in(*first), (std::vector<int>{0}));
    ASSERT_TRUE(outbox.after_entries(mark("after 1 too")));
    run_settled();
    EXPECT_TRUE(ran.empty()) << "nothing is run before the page has";
    ASSERT_TRUE(outbox.answered(first->serial));
    run_settled();
    EXPECT_EQ(ran, (std::vector<std::string>{"after 0"}));

    auto second = outbox.next();
    ASSERT_TRUE(second);
    ASSERT_TRUE(outbox.after_entries(mark("after in flight")));
    ASSERT_TRUE(outbox.answered(second->serial));
    run_settled();
    EXPECT_EQ(ran,
              (std::vector<std::string>{"after 0", "after 1", "after 1 too", "after in flight"}));

    // A page that is left settles what waited behind its dropped entries.
    ASSERT_EQ(outbox.add(entry_of(2, 60)), framework::PageOutbox::Added::Queued);
    ASSERT_TRUE(outbox.after_entries(mark("after dropped")));
    outbox.clear();
    run_settled();
    EXPECT_EQ(ran.back(), "after dropped");
}

TEST(SplitPayload, CarriesOnlyLongValidTextBeside) {
    const std::string long_text(framework::k_side_text_min_bytes, 'y');
    struct Case {
        json payload;
        std::vector<std::string> beside;  // keys whose text travels beside the JSON
    };
    const std::vector<Case> cases = {
        {{{"id", 1}, {"data", long_text}}, {"data"}},
        {{{"a", long_text + "\u00e9"}, {"b", long_text}, {"n", 2}}, {"a", "b"}},
        {{{"data", long_text.substr(1)}}, {}},               // short
        {{{"data", long_text + std::string(1, '\0')}}, {}},  // a NUL
        {{{"data", long_text + "\xff"}}, {}},                // not UTF-8: replaced inline
        {{{"nested", {{"data", long_text}}}}, {}},           // only top-level members
        {json(long_text), {}},                               // not an object
        {json::object(), {}},
    };
    for (const auto& c : cases) {
        const auto split = framework::split_payload(c.payload);
        EXPECT_EQ(split.keys, c.beside) << split.json.substr(0, 80);
        ASSERT_EQ(split.texts.size(), split.keys.size());
        // Putting the texts back gives the payload as `dump` sends it whole.
        json rebuilt = json::parse(split.json);
        for (std::size_t i = 0; i < split.keys.size(); ++i) {
            EXPECT_TRUE(rebuilt[split.keys[i]].is_null());
            rebuilt[split.keys[i]] = g_variant_get_string(split.texts[i].get(), nullptr);
        }
        EXPECT_EQ(rebuilt.dump(), c.payload.dump(-1, ' ', false, json::error_handler_t::replace));
    }
}

TEST(PiecedMessage, JoinsPiecesAndRefusesStrangersStraysAndOversizedMessages) {
    using framework::PiecedMessage;
    const std::string token(32, 'a');
    EXPECT_FALSE(PiecedMessage::is_piece("{\"kind\":\"invoke\"}"));
    EXPECT_FALSE(PiecedMessage::is_piece(""));

    PiecedMessage pieces(10);
    // Each step: the piece's mark, its token and text, and what taking it gives: the whole
    // message (its pieces joined), "(more)" while more are to come, or the refusal.
    const char first = PiecedMessage::k_first_piece;
    const char next = PiecedMessage::k_next_piece;
    const char last = PiecedMessage::k_last_piece;
    const std::string other(32, 'b');
    const struct {
        char mark;
        const std::string& token;
        std::string_view text;
        std::string_view gives;
    } steps[] = {
        // First, next and last make one message; a piece of another token (a frame without
        // it) is refused and breaks nothing.
        {first, token, "{\"a\"", "(more)"},
        {next, token, ":", "(more)"},
        {next, other, "666", "error: The bridge is not available in this frame"},
        {last, token, "1}", "{\"a\":1}"},
        // Pieces that follow no first piece (the first came before a reload, or never).
        {last, token, "1}", "error: Malformed bridge message"},
        // A first piece starts afresh; what an unfinished message held is dropped.
        {first, token, "stale", "(more)"},
        {first, token, "[1,", "(more)"},
        {last, token, "2]", "[1,2]"},
        // Past the limit: refused with the sizes, and the rest of that message is refused too.
        {first, token, "123456", "(more)"},
        {next, token, "7890x",
         "error: A bridge message may carry at most 10 bytes; this one reached 11 bytes and was "
         "refused"},
        {last, token, "y", "error: Malformed bridge message"},
        // Exactly at the limit is whole.
        {first, token, "12345", "(more)"},
        {last, token, "67890", "1234567890"},
    };
    for (const auto& step : steps) {
        const auto taken =
            pieces.take(std::string(1, step.mark) + step.token + std::string(step.text), token);
        std::string got;
        if (!taken) {
            got = "error: " + taken.error();
        } else if (!*taken) {
            got = "(more)";
        } else {
            for (const auto& text : **taken) {
                got += text;
            }
        }
        EXPECT_EQ(got, step.gives) << "after the piece " << step.text;
    }
}

TEST(AnswerPieces, HandsOutCharacterWholePiecesOnceAndBoundsWhatAPageLeaves) {
    using framework::AnswerPieces;
    AnswerPieces answers(8, 30);
    EXPECT_FALSE(answers.wants_pieces("12345678"));
    EXPECT_TRUE(answers.wants_pieces("123456789"));

    // Each answer: its text, and the pieces it goes in. A piece never ends inside a character
    // ("é" is two bytes, "€" three, "😀" four); a run of stray continuation bytes is cut where
    // it is.
    const std::string stray(12, '\x80');
    const struct {
        std::string text;
        std::vector<std::string> pieces;
    } table[] = {
        {"abcdefghij", {"abcdefgh", "ij"}},
        {"abcdefgé", {"abcdefg", "é"}},
        {"abcdef€xy", {"abcdef", "€xy"}},
        {"abcdefg😀h", {"abcdefg", "😀h"}},
        {stray, {stray.substr(0, 8), stray.substr(8)}},
    };
    for (const auto& row : table) {
        auto held = answers.hold(row.text);
        ASSERT_TRUE(held) << held.error();
        ASSERT_EQ(held->count, row.pieces.size()) << row.text;
        std::string joined;
        for (const auto& expected : row.pieces) {
            auto piece = answers.take(held->id);
            ASSERT_TRUE(piece) << piece.error();
            EXPECT_EQ(*piece, expected) << row.text;
            joined += *piece;
        }
        EXPECT_EQ(joined, row.text);
        // Taken whole: the answer is let go, and asking again is refused.
        EXPECT_EQ(answers.held_bytes(), 0u);
        EXPECT_FALSE(answers.take(held->id));
    }

    // What a page leaves untaken is bounded; taking or leaving the page frees it.
    auto first = answers.hold(std::string(20, 'a'));
    ASSERT_TRUE(first);
    const auto refused = answers.hold(std::string(11, 'b'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              "the answer is 11 bytes, more than the page may leave untaken (30 bytes, less the "
              "20 it has not taken yet)");
    EXPECT_TRUE(answers.hold(std::string(10, 'c')));
    answers.clear();
    EXPECT_EQ(answers.held_bytes(), 0u);
    EXPECT_EQ(answers.take(first->id).error(),
              "the answer " + std::to_string(first->id) +
                  " is not held: taken already, or its page was left");
    EXPECT_TRUE(answers.hold(std::string(30, 'd')));
}

TEST(Resolver, SettlesExactlyOnceFromAnyThread) {
    std::vector<std::pair<bool, std::string>> answers;
    {
        framework::Resolver r([&](bool ok, std::string text) { answers.emplace_back(ok, text); });
        std::vector<std::thread> racers;
        for (int i = 0; i < 8; ++i) {
            racers.emplace_back([r, i] {
                if (i % 2) {
                    r.resolve(json{{"i", i}});
                } else {
                    r.reject("no " + std::to_string(i));
                }
            });
        }
        for (auto& t : racers) {
            t.join();
        }
        EXPECT_TRUE(r.settled());
    }
    ASSERT_TRUE(pump_until([&] { return !answers.empty(); }));
    pump_until([] { return false; });  // let any stray second answer arrive
    EXPECT_EQ(answers.size(), 1u);
}

TEST(Resolver, DroppedWithoutAnswerRejects) {
    std::vector<std::pair<bool, std::string>> answers;
    {
        framework::Resolver r([&](bool ok, std::string text) { answers.emplace_back(ok, text); });
    }
    ASSERT_TRUE(pump_until([&] { return !answers.empty(); }));
    EXPECT_FALSE(answers[0].first);
}

TEST(RunOnMain, InlineOnMainQueuedFromWorker) {
    GMainContext* ctx = g_main_context_default();
    g_main_context_acquire(ctx);  // this thread plays the main thread
    const auto main_id = std::this_thread::get_id();
    bool ran_inline = false;
    runtime::run_on_main([&] { ran_inline = std::this_thread::get_id() == main_id; });
    EXPECT_TRUE(ran_inline);

    std::atomic<bool> on_main{false}, done{false};
    std::thread worker([&] {
        EXPECT_FALSE(runtime::is_main_thread());
        runtime::run_on_main([&] {
            on_main = std::this_thread::get_id() == main_id && runtime::is_main_thread();
            done = true;
        });
    });
    worker.join();
    for (int i = 0; i < 5000 && !done; ++i) {
        g_main_context_iteration(ctx, FALSE);
    }
    g_main_context_release(ctx);
    EXPECT_TRUE(done);
    EXPECT_TRUE(on_main);
}

TEST(Runtime, SpawnBlockingReturnsValuesAndErrors) {
    runtime::Runtime rt(2, 2);
    auto task = [&]() -> boost::asio::awaitable<int> {
        const auto io_thread = std::this_thread::get_id();
        int v = co_await rt.spawn_blocking([] { return 41; });
        co_await rt.spawn_blocking([] {});
        bool threw = false;
        try {
            co_await rt.spawn_blocking([]() -> int { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error&) {
            threw = true;
        }
        (void)io_thread;
        co_return v + (threw ? 1 : 0);
    };
    auto fut = boost::asio::co_spawn(rt.io(), task(), boost::asio::use_future);
    EXPECT_EQ(fut.get(), 42);
    rt.shutdown();
    rt.shutdown();  // twice is harmless
}

TEST(Runtime, ConnectionLoopsKeepATaskOnOneThreadAndTakeTurns) {
    runtime::Runtime rt(2, 2);
    // Connections fill one loop for a few turns, then the next, then the first again.
    std::vector<boost::asio::any_io_executor> placed;
    for (int i = 0; i < 64; ++i) {
        placed.push_back(rt.connection_executor());
    }
    std::size_t block = 1;
    while (block < placed.size() && placed[block] == placed[0]) {
        ++block;
    }
    EXPECT_GT(block, 1u);  // a loop takes more than one connection
    ASSERT_LT(block, 32u);
    EXPECT_NE(placed[block], placed[0]);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i], placed[(i / block) % 2 * block]) << "connection " << i;
    }
    // A task on a loop comes back to the loop's one thread after every wait elsewhere.
    auto task = [&rt]() -> boost::asio::awaitable<int> {
        const auto loop_thread = std::this_thread::get_id();
        int same = 0;
        for (int i = 0; i < 20; ++i) {
            const auto worker =
                co_await rt.spawn_blocking([] { return std::this_thread::get_id(); });
            same += worker != loop_thread && std::this_thread::get_id() == loop_thread ? 1 : 0;
        }
        co_return same;
    };
    std::vector<std::future<int>> runs;
    for (int i = 0; i < 4; ++i) {
        runs.push_back(
            boost::asio::co_spawn(rt.connection_executor(), task(), boost::asio::use_future));
    }
    for (auto& run : runs) {
        ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(run.get(), 20);
    }
    rt.shutdown();
    rt.shutdown();  // twice is harmless
}

TEST(Runtime, AFullLaneHoldsUpNoOtherLane) {
    runtime::Runtime rt(2, 2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> waiting{0};
    // More stuck jobs than any lane has threads, all on the network lane.
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(rt.post_blocking(runtime::Lane::network, [released, &waiting] {
            ++waiting;
            released.wait();
        }));
    }
    auto answered = [&](runtime::Lane lane) {
        auto task = [&rt, lane]() -> boost::asio::awaitable<int> {
            co_return co_await rt.spawn_blocking(lane, [] { return 7; });
        };
        auto fut = boost::asio::co_spawn(rt.io(), task(), boost::asio::use_future);
        return fut.wait_for(std::chrono::seconds(5)) == std::future_status::ready && fut.get() == 7;
    };
    for (auto lane : {runtime::Lane::pages, runtime::Lane::bluetooth, runtime::Lane::backlight,
                      runtime::Lane::files, runtime::Lane::general}) {
        EXPECT_TRUE(answered(lane)) << static_cast<int>(lane);
    }
    // The lane's own share waits; the rest is queued behind it.
    const unsigned share =
        runtime::k_lane_threads[static_cast<std::size_t>(runtime::Lane::network)];
    for (int i = 0; i < 200 && waiting.load() < static_cast<int>(share); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(waiting.load(), static_cast<int>(share));
    release.set_value();
    rt.shutdown();
}

TEST(Runtime, AFullLaneQueueRefusesAtOnceAndOtherLanesRun) {
    runtime::Runtime rt(2, 2);
    const auto lane = runtime::Lane::network;
    const unsigned threads = runtime::k_lane_threads[static_cast<std::size_t>(lane)];
    const std::size_t bound = runtime::k_lane_queue_limits[static_cast<std::size_t>(lane)];
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> running{0};
    std::atomic<int> ran{0};
    auto stuck = [released, &running, &ran] {
        ++running;
        released.wait();
        ++ran;
    };
    // Every thread of the lane held by a peer that does not answer, then its queue filled.
    for (unsigned i = 0; i < threads; ++i) {
        ASSERT_TRUE(rt.post_blocking(lane, stuck));
    }
    for (int i = 0; i < 500 && running.load() < static_cast<int>(threads); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(running.load(), static_cast<int>(threads));
    for (std::size_t i = 0; i < bound; ++i) {
        ASSERT_TRUE(rt.post_blocking(lane, stuck)) << i;
    }
    EXPECT_EQ(rt.waiting(lane), bound);

    // The next job of each kind is refused at once, unrun, with the lane's text.
    const std::string full = "too much network work is waiting (" + std::to_string(bound) +
                             " jobs already queued); try again shortly";
    bool posted_ran = false;
    auto posted = rt.post_blocking(lane, [&posted_ran] { posted_ran = true; });
    ASSERT_FALSE(posted);
    EXPECT_EQ(posted.error(), full);
    auto spawned = [&rt, lane]() -> boost::asio::awaitable<std::string> {
        try {
            co_await rt.spawn_blocking(lane, [] { return 1; });
        } catch (const runtime::LaneFull& e) {
            co_return e.what();
        }
        co_return "ran";
    };
    auto refusal = boost::asio::co_spawn(rt.io(), spawned(), boost::asio::use_future);
    ASSERT_EQ(refusal.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(refusal.get(), full);
    // A command's bus work answers its failure, never a success, and never reaches the bus.
    bool bus_work_ran = false;
    const commands::linux_native::dbus::BusWork work = [&bus_work_ran](auto&) {
        bus_work_ran = true;
        return commands::linux_native::dbus::Native::ok("done");
    };
    auto command = boost::asio::co_spawn(
        rt.io(),
        commands::linux_native::dbus::with_system_bus(
            rt, commands::linux_native::network_manager::k_network_queries, work),
        boost::asio::use_future);
    ASSERT_EQ(command.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const auto answer = command.get();
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.message, full);
    EXPECT_FALSE(bus_work_ran);

    // The other lanes go on.
    for (auto other : {runtime::Lane::pages, runtime::Lane::bluetooth, runtime::Lane::files,
                       runtime::Lane::general}) {
        auto task = [&rt, other]() -> boost::asio::awaitable<int> {
            co_return co_await rt.spawn_blocking(other, [] { return 7; });
        };
        auto fut = boost::asio::co_spawn(rt.io(), task(), boost::asio::use_future);
        ASSERT_EQ(fut.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(fut.get(), 7);
    }

    // Once the peer answers, the queued jobs run in turn and the lane takes work again.
    release.set_value();
    for (int i = 0; i < 500 && ran.load() < static_cast<int>(threads + bound); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ran.load(), static_cast<int>(threads + bound));
    EXPECT_FALSE(posted_ran);
    auto again = boost::asio::co_spawn(rt.io(), spawned(), boost::asio::use_future);
    ASSERT_EQ(again.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(again.get(), "ran");
    rt.shutdown();
}

TEST(TransferStall, CountsFromTheLastBytesThatMatteredNotFromAnAverage) {
    using Clock = runtime::TransferStall::Clock;
    using std::chrono::milliseconds;
    const auto t0 = Clock::now();
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint64_t>> samples;  // (ms since start, total bytes)
        bool stalled;                                        // after the last sample
    };
    // A window of 2 s that wants 2 bytes in it (1 byte/s).
    const std::vector<Case> cases = {
        {"a fast start, then nothing for the window", {{100, 100000}, {2100, 100000}}, true},
        {"a fast start, then nothing for less", {{100, 100000}, {2000, 100000}}, false},
        {"a trickle at the rate", {{1000, 1}, {2000, 2}, {3000, 3}, {4000, 4}, {5000, 5}}, false},
        {"a trickle below the rate", {{1000, 1}, {2000, 1}, {2500, 1}}, true},
        {"nothing from the start", {{1000, 0}, {2000, 0}}, true},
    };
    for (const auto& c : cases) {
        runtime::TransferStall stall(std::chrono::seconds(2), 2, t0);
        bool stalled = false;
        for (const auto& [ms, total] : c.samples) {
            stalled = stall.stalled(total, t0 + milliseconds(ms));
        }
        EXPECT_EQ(stalled, c.stalled) << c.what;
    }
}

TEST(Opener, HandsOnlyWebMailAndPhoneLinksToTheSystem) {
    using framework::plugins::is_external_link_scheme;
    for (const char* yes : {"https://example.org", "HTTP://x", "mailto:a@b", "tel:+1"}) {
        EXPECT_TRUE(is_external_link_scheme(yes)) << yes;
    }
    for (const char* no : {"file:///etc/passwd", "javascript:alert(1)", "devodiz://localhost/",
                           "-h", "ftp://x", ""}) {
        EXPECT_FALSE(is_external_link_scheme(no)) << no;
    }
}

// Long suggested names, ASCII and multibyte, around the file-name limit: the engine's partial
// file of the last numbered name must be creatable, and the cut never splits a character.
TEST(DownloadName, LeavesRoomForTheNumberAndTheEnginesPartialFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("download-names-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (const std::string unit : {"a", "\u00e9", "\u20ac", "\U0001F600"}) {
        for (std::size_t bytes = 240; bytes <= 260; ++bytes) {
            std::string suggested;
            while (suggested.size() + unit.size() <= bytes - 4) {
                suggested += unit;
            }
            suggested.append(bytes - 4 - suggested.size(), 'b');
            suggested += ".txt";
            const std::string name = framework::sanitised_download_name(suggested);
            const std::string what = std::to_string(bytes) + " bytes of " + unit;
            EXPECT_TRUE(suggested.starts_with(name)) << what;
            EXPECT_TRUE(g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr))
                << what;
            const fs::path partial = dir / (framework::numbered_download_name(
                                                name, framework::k_max_numbered_download_names) +
                                            ".wkdownload");
            std::ofstream(partial).put('x');
            EXPECT_TRUE(fs::exists(partial)) << what << " (" << name.size() << " bytes kept)";
            fs::remove(partial);
        }
    }
    fs::remove_all(dir);
}
