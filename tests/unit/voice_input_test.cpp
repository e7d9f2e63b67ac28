// Speech input's pure parts: the mono fold of a capture period, the bounded chunk queue, and
// the echo-cancelled source check of the sound server's answer.

#include "voice/chunk_queue.hpp"
#include "voice/echo_cancel_probe.hpp"
#include "voice/mic_capture.hpp"
#include "voice/mono_fold.hpp"

#include <gtest/gtest.h>

#include <thread>

using namespace devodiz::voice;
using namespace std::chrono_literals;

TEST(MonoFold, MeanPerWholeFrameAndIncompleteFrameDropped) {
    const std::vector<float> stereo = {0.2f, 0.4f, -1.0f, 1.0f, 0.5f, 0.25f, 0.9f};
    EXPECT_EQ(fold_to_mono(stereo, 2), (std::vector<float>{0.3f, 0.0f, 0.375f}));
    const std::vector<float> three = {0.3f, 0.3f, 0.6f, 1.0f, 1.0f};
    EXPECT_EQ(fold_to_mono(three, 3), (std::vector<float>{0.4f}));
    const std::vector<float> mono = {0.1f, -0.2f, 0.3f};
    EXPECT_EQ(fold_to_mono(mono, 1), mono);
    EXPECT_EQ(fold_to_mono(mono, 0), mono);
    EXPECT_TRUE(fold_to_mono({}, 2).empty());
}

TEST(ChunkQueue, FullQueueDiscardsUntilTheReceiverTakesOne) {
    auto [sender, receiver] = make_chunk_queue(3);
    for (float i = 0; i < 5; ++i) {
        const bool queued = sender.try_send({i});
        EXPECT_EQ(queued, i < 3) << i;
    }
    auto first = receiver.wait_for(0ms);
    ASSERT_TRUE(std::holds_alternative<Chunk>(first));
    EXPECT_EQ(std::get<Chunk>(first), Chunk{0.0f});
    EXPECT_TRUE(sender.try_send({9.0f}));  // room again
    EXPECT_FALSE(sender.try_send({10.0f}));
    std::vector<float> order;
    for (int i = 0; i < 3; ++i) {
        order.push_back(std::get<Chunk>(receiver.wait_for(0ms)).front());
    }
    EXPECT_EQ(order, (std::vector<float>{1.0f, 2.0f, 9.0f}));
    EXPECT_TRUE(std::holds_alternative<ChunkTimedOut>(receiver.wait_for(10ms)));
}

TEST(ChunkQueue, DeliverPeriodFoldsAndNeverWaits) {
    auto [sender, receiver] = make_chunk_queue(1);
    const std::vector<float> period = {1.0f, 0.0f, 0.5f, 0.5f};
    deliver_period(period, 2, sender);
    deliver_period(period, 2, sender);  // the queue is full: discarded, without blocking
    EXPECT_EQ(std::get<Chunk>(receiver.wait_for(0ms)), (Chunk{0.5f, 0.5f}));
    EXPECT_TRUE(std::holds_alternative<ChunkTimedOut>(receiver.wait_for(0ms)));
}

TEST(ChunkQueue, ClosedOnceTheSenderIsGoneAndTheQueueIsEmpty) {
    auto [sender, receiver] = make_chunk_queue(k_chunk_queue_capacity);
    std::thread capture([s = std::move(sender)] { (void)s.try_send({1.0f}); });
    capture.join();  // the sender went with the thread
    EXPECT_TRUE(std::holds_alternative<Chunk>(receiver.wait_for(1s)));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(std::holds_alternative<ChunkQueueClosed>(receiver.wait_for(5s)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);  // at once, not after the wait
}

TEST(ChunkQueue, SendFailsOnceTheReceiverIsGone) {
    auto [sender, receiver] = make_chunk_queue(4);
    { auto gone = std::move(receiver); }
    EXPECT_FALSE(sender.try_send({1.0f}));
}

TEST(EchoCancelSource, MarkerAnywhereInTheAnswer) {
    const struct {
        const char* answer;
        bool echo_cancel;
    } table[] = {{"dizuz_ir_avuver\n", true},
                 {"alsa_input.pci.dizuz_ir_avuver.analog-stereo\n", true},
                 {"xdizuz_ir_avuverx", true},
                 {"", false},
                 {"alsa_input.pci-0000_00_1f.3.analog-stereo\n", false},
                 {"dizuz_ir_avuve", false},
                 {"DIZUZ_IR_AVUVER", false}};
    for (const auto& row : table) {
        EXPECT_EQ(names_echo_cancel_source(row.answer), row.echo_cancel) << row.answer;
    }
}
