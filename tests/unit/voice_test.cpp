// The voice area's pure parts: the speed clamp, the status record, the job channel, the
// resource paths and the model file paths.

#include "voice/job_channel.hpp"
#include "voice/kokoro_engine.hpp"
#include "voice/resource_dir.hpp"
#include "voice/speech_speed.hpp"
#include "voice/voice_status.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace devodiz::voice;
using namespace std::chrono_literals;

TEST(VoiceSpeed, ClampsIntoHalfToDouble) {
    const struct {
        float given;
        float stored;
    } table[] = {{3.0f, 2.0f}, {0.1f, 0.5f},   {0.5f, 0.5f},  {2.0f, 2.0f},
                 {1.0f, 1.0f}, {1.25f, 1.25f}, {-4.0f, 0.5f}, {1e30f, 2.0f}};
    for (const auto& row : table) {
        EXPECT_EQ(clamp_speed(row.given), row.stored) << row.given;
    }
}

TEST(VoiceStatusRecord, KeysInRecordOrder) {
    EXPECT_EQ(
        to_json(VoiceStatus{}).dump(),
        R"json({"listening":false,"speaking":false,"sttLoaded":false,"ttsLoaded":false})json");
    EXPECT_EQ(to_json(VoiceStatus{true, false, false, true}).dump(),
              R"json({"listening":true,"speaking":false,"sttLoaded":false,"ttsLoaded":true})json");
}

TEST(VoiceJobChannel, FirstInFirstOutThenTimeout) {
    auto [sender, receiver] = make_job_channel<int>();
    EXPECT_FALSE(sender.send(1));
    EXPECT_FALSE(sender.send(2));
    EXPECT_EQ(std::get<int>(receiver.wait_for(0ms)), 1);
    EXPECT_EQ(std::get<int>(receiver.wait_for(0ms)), 2);
    EXPECT_TRUE(std::holds_alternative<WaitTimedOut>(receiver.wait_for(10ms)));
}

TEST(VoiceJobChannel, SendToAGoneReceiverGivesTheMessageBack) {
    auto channel = make_job_channel<std::string>();
    JobSender<std::string> sender = channel.first;
    { auto receiver = std::move(channel.second); }
    auto returned = sender.send("hello");
    ASSERT_TRUE(returned);
    EXPECT_EQ(*returned, "hello");
}

TEST(VoiceJobChannel, ClosedOnceEverySenderIsGoneAndTheQueueIsEmpty) {
    auto channel = make_job_channel<int>();
    auto receiver = std::move(channel.second);
    {
        auto sender = std::move(channel.first);
        JobSender<int> copy = sender;
        EXPECT_FALSE(copy.send(7));
    }
    EXPECT_EQ(std::get<int>(receiver.wait_for(0ms)), 7);
    EXPECT_TRUE(std::holds_alternative<ChannelClosed>(receiver.wait_for(1s)));
}

TEST(VoiceJobChannel, WakesAWaitingReceiver) {
    auto [sender, receiver] = make_job_channel<int>();
    std::thread later([s = sender] {
        std::this_thread::sleep_for(20ms);
        (void)s.send(5);
    });
    EXPECT_EQ(std::get<int>(receiver.wait_for(5s)), 5);
    later.join();
}

class VoiceResourceDir : public ::testing::Test {
  protected:
    void TearDown() override { unsetenv(std::string(k_resource_dir_env).c_str()); }
    void set(const char* value) { setenv(std::string(k_resource_dir_env).c_str(), value, 1); }
};

TEST_F(VoiceResourceDir, BesideTheExecutableUnlessSet) {
    unsetenv(std::string(k_resource_dir_env).c_str());
    auto dir = resource_dir();
    ASSERT_TRUE(dir) << dir.error();
    EXPECT_TRUE(std::filesystem::exists(*dir / "voice_unit_test"));
    set("/opt/devodiz/");
    EXPECT_EQ(resolve_resource("models/kokoro-en-v0_19").value(),
              "/opt/devodiz/models/kokoro-en-v0_19");
}

TEST_F(VoiceResourceDir, RefusesPathsOutOfIt) {
    set("relative/dir");
    EXPECT_EQ(resource_dir().error(),
              "DEVODIZ_RESOURCE_DIR must be an absolute path, not relative/dir");
    set("/opt/devodiz");
    for (const char* bad : {"/etc/passwd", "../models", "models/../../x", ""}) {
        EXPECT_FALSE(resolve_resource(bad)) << bad;
    }
    EXPECT_TRUE(resolve_resource("models/./a/../b"));
}

TEST(VoiceModelFiles, JoinedAndMadeText) {
    EXPECT_EQ(build_tts("/r/models/kokoro-en-v0_19", "model.onnx"),
              "/r/models/kokoro-en-v0_19/model.onnx");
    EXPECT_EQ(build_tts(std::filesystem::path(std::string("/r/\xff")), "tokens.txt"),
              "/r/\xEF\xBF\xBD/tokens.txt");
}
