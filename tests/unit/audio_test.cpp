// The audio area's pure parts: level arithmetic, element choice, option parsing, the answer
// texts, the player ranking and the failed-job answer.

#include "commands/audio/audio_job.hpp"
#include "commands/audio/audio_messages.hpp"
#include "commands/audio/card_list.hpp"
#include "commands/audio/level_option.hpp"
#include "commands/audio/media_action_option.hpp"
#include "commands/linux_native/alsa/alsa_error_text.hpp"
#include "commands/linux_native/alsa/alsa_level.hpp"
#include "commands/linux_native/alsa/mixer_element_choice.hpp"
#include "commands/linux_native/mpris/mpris_players.hpp"
#include "framework/app_core.hpp"

#include <gtest/gtest.h>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <cerrno>
#include <stdexcept>
#include <vector>

using namespace devodiz;
using namespace devodiz::commands;
using nlohmann::json;

TEST(AlsaLevel, ReadsAndWritesWithHalvesAwayFromZero) {
    struct Row {
        long min, max;
        std::int64_t set;
        long written;
        std::int64_t read_back;
    } rows[] = {
        {0, 87, 50, 44, 51},        // 43.5 rounds up
        {0, 31, 33, 10, 32},        // 10.23 down, 32.26 down
        {-6400, 0, 50, -3200, 50},  // negative range
        {0, 87, 150, 87, 100},      // clamped to 100
        {0, 87, -5, 0, 0},          // clamped to 0
        {-6400, 0, -5, -6400, 0},   // min of a negative range
        {0, 65536, 30, 19661, 30},  // the sound server's range
        {0, 3, 50, 2, 67},          // 1.5 rounds away from zero
        {-3, 0, 50, -1, 67},        // -3 + round(1.5)
    };
    for (const auto& r : rows) {
        const long written = linux_native::alsa::raw_from_level(r.set, r.min, r.max);
        EXPECT_EQ(written, r.written) << r.min << ".." << r.max << " set " << r.set;
        EXPECT_EQ(linux_native::alsa::level_from_raw(written, r.min, r.max), r.read_back)
            << r.min << ".." << r.max << " raw " << written;
    }
}

TEST(AlsaLevel, EmptyOrInvertedRangeReadsZeroAndReadsAreNotClamped) {
    EXPECT_EQ(linux_native::alsa::level_from_raw(0, 0, 0), 0);
    EXPECT_EQ(linux_native::alsa::level_from_raw(5, 10, 3), 0);
    EXPECT_EQ(linux_native::alsa::raw_from_level(70, 0, 0), 0);
    // A driver that reports a raw value outside its own range is shown as it is.
    EXPECT_EQ(linux_native::alsa::level_from_raw(120, 0, 100), 120);
    EXPECT_EQ(linux_native::alsa::level_from_raw(-10, 0, 100), -10);
}

TEST(MixerElementChoice, PrefersExactNamesInMixerOrder) {
    using Names = std::vector<std::string>;
    struct Row {
        Names names;
        std::optional<std::size_t> playback;
        std::optional<std::size_t> capture;
    } rows[] = {
        {{}, std::nullopt, std::nullopt},
        {{"PCM"}, 0, 0},
        {{"Headphone", "Master", "PCM"}, 1, 0},
        {{"master", "PCM"}, 0, 0},  // case-sensitive
        {{"Master", "Master"}, 0, 0},
        {{"Mic", "Capture"}, 0, 0},
        {{"Capture", "Mic"}, 0, 0},
        {{"Line", "Mic", "Capture"}, 0, 1},
        {{"Line", "Capture", "Mic"}, 0, 1},
        {{"Mic Boost", "Line"}, 0, 0},  // only a prefix of Mic: first one wins anyway
        {{"Line", "Mic Boost"}, 0, 0},  // ... and is no match of its own
        {{"Line", "Mic Boost", "Mic"}, 0, 2},
        {{"", "Master"}, 1, 0},  // a name that could not be read
    };
    for (const auto& r : rows) {
        EXPECT_EQ(linux_native::alsa::choose_playback_element(r.names), r.playback)
            << testing::PrintToString(r.names);
        EXPECT_EQ(linux_native::alsa::choose_capture_element(r.names), r.capture)
            << testing::PrintToString(r.names);
    }
}

TEST(AlsaErrorText, NamesTheCallTheDescriptionAndThePositiveNumber) {
    EXPECT_EQ(linux_native::alsa::alsa_error_text("snd_mixer_attach", -ENOENT),
              "ALSA function 'snd_mixer_attach' failed with error 'No such file or directory (2)'");
    EXPECT_EQ(linux_native::alsa::alsa_error_text("snd_mixer_load", -500000),
              "ALSA function 'snd_mixer_load' failed with error 'Unknown errno (500000)'");
}

TEST(LevelOption, TakesOnlyAJsonIntegerAndClamps) {
    struct Row {
        const char* args;
        std::int64_t level;
    } rows[] = {
        {R"({"level":70})", 70},
        {R"({"level":0})", 0},
        {R"({"level":100})", 100},
        {R"({"level":-3})", 0},
        {R"({"level":250})", 100},
        {R"({"level":9223372036854775807})", 100},
        {R"({"level":-9223372036854775808})", 0},
        {R"({})", 50},
        {R"({"level":37.5})", 50},
        {R"({"level":70.0})", 50},
        {R"({"level":7e1})", 50},
        {R"({"level":"70"})", 50},
        {R"({"level":null})", 50},
        {R"({"level":true})", 50},
        {R"({"level":[70]})", 50},
        {R"({"level":{"v":70}})", 50},
        {R"({"level":9223372036854775808})", 50},    // beyond signed 64 bits
        {R"({"level":100000000000000000000})", 50},  // beyond 64 bits altogether
        {R"({"Level":70})", 50},
        {R"([70])", 50},
        {R"(70)", 50},
        {R"(null)", 50},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(audio::level_option(json::parse(r.args)), r.level) << r.args;
    }
}

TEST(AudioMessages, IconsFollowTheThresholdsAndMuteWins) {
    struct Row {
        std::int64_t level;
        bool muted;
        const char* message;
    } rows[] = {
        {0, false, "🔈 Volume: 0% "},         {32, false, "🔈 Volume: 32% "},
        {33, false, "🔉 Volume: 33% "},       {65, false, "🔉 Volume: 65% "},
        {66, false, "🔊 Volume: 66% "},       {100, false, "🔊 Volume: 100% "},
        {70, true, "🔇 Volume: 70% (muted)"}, {0, true, "🔇 Volume: 0% (muted)"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(audio::volume_message(r.level, r.muted), r.message) << r.level;
    }
    EXPECT_EQ(audio::mic_volume_message(40, true), "🎤 Mic Volume: 40% (muted)");
    EXPECT_EQ(audio::mic_volume_message(10, false), "🎤 Mic Volume: 10% ");
    EXPECT_EQ(audio::volume_set_message(70), "Volume set to 70%");
    EXPECT_EQ(audio::mic_volume_set_message(0), "🎤 Mic volume set to 0%");
    EXPECT_EQ(audio::mute_message(true), "🔇 Muted");
    EXPECT_EQ(audio::mute_message(false), "🔊 Unmuted");
    EXPECT_EQ(audio::mic_mute_message(true), "🎤 Mic Muted");
    EXPECT_EQ(audio::mic_mute_message(false), "🎤 Mic Unmuted");
}

TEST(CardList, IdsAreTextAndTheMessageCountsOnly) {
    const std::vector<linux_native::alsa::CardEntry> cards{{0, "PCH"}, {1, "Card 1"}};
    EXPECT_EQ(audio::card_objects(cards).dump(),
              R"([{"id":"0","name":"PCH"},{"id":"1","name":"Card 1"}])");
    EXPECT_EQ(audio::card_objects({}).dump(), "[]");
    EXPECT_EQ(audio::card_list_message(2, false), "**Audio Outputs** (2 found)");
    EXPECT_EQ(audio::card_list_message(0, true), "**Audio Inputs** (0 found)");
}

TEST(MediaActionOption, LowercasesButDoesNotTrim) {
    struct Row {
        const char* args;
        const char* method;  // null: refused
    } rows[] = {
        {R"({"action":"play"})", "Play"},
        {R"({"action":"PLAY"})", "Play"},
        {R"({"action":"Pause"})", "Pause"},
        {R"({"action":"toggle"})", "PlayPause"},
        {R"({"action":"NeXt"})", "Next"},
        {R"({"action":"previous"})", "Previous"},
        {R"({"action":" play"})", nullptr},
        {R"({"action":"play "})", nullptr},
        {R"({"action":"playpause"})", nullptr},
        {R"({"action":"\u212Aplay"})", nullptr},
        {R"({"action":""})", nullptr},
        {R"({"action":5})", nullptr},
        {R"({"action":null})", nullptr},
        {R"({"action":["play"]})", nullptr},
        {R"({})", nullptr},
        {R"("play")", nullptr},
    };
    for (const auto& r : rows) {
        const auto action = audio::media_action_option(json::parse(r.args));
        if (r.method == nullptr) {
            EXPECT_FALSE(action) << r.args;
        } else {
            ASSERT_TRUE(action) << r.args;
            EXPECT_EQ(action->method, r.method) << r.args;
        }
    }
    EXPECT_EQ(audio::media_action_refusal(),
              R"(Action must be one of: ["play", "pause", "toggle", "next", "previous"])");
}

TEST(MprisPlayers, FiltersByPrefixAndPutsPlayerctldFirst) {
    using Names = std::vector<std::string>;
    const std::string p = "org.mpris.MediaPlayer2.";
    struct Row {
        Names bus;
        Names ranked;
    } rows[] = {
        {{}, {}},
        {{"org.freedesktop.DBus", ":1.4"}, {}},
        {{p + "vlc", p + "playerctld"}, {p + "playerctld", p + "vlc"}},
        {{p + "a", p + "b"}, {p + "a", p + "b"}},
        {{p + "a", p + "playerctld.x", p + "b", p + "my_playerctld"},
         {p + "playerctld.x", p + "my_playerctld", p + "a", p + "b"}},
        {{"org.mpris.mediaplayer2.vlc", "org.mpris.MediaPlayer2", "org.mpris.playerctld"}, {}},
        {{":1.9", p + "spotify", "org.gnome.Shell"}, {p + "spotify"}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(linux_native::mpris::rank_media_players(r.bus), r.ranked)
            << testing::PrintToString(r.bus);
    }
}

TEST(AudioJob, AFailedJobAnswersTheTaskFailure) {
    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{},
        std::unordered_map<std::type_index, std::shared_ptr<void>>{});
    const framework::AppHandle app = core->handle();
    auto run = [&](auto job) {
        auto answer = [](int value) {
            return device_response(true, "ran", json{{"value", value}});
        };
        auto text = [](DeviceContext context, decltype(job) job,
                       decltype(answer) answer) -> boost::asio::awaitable<std::string> {
            const DeviceResult record = co_await audio::run_audio_job(context, job, answer);
            co_return record ? record->command_json().dump() : "error: " + record.error();
        };
        return boost::asio::co_spawn(app.runtime().io(),
                                     text({app.runtime(), std::string()}, job, answer),
                                     boost::asio::use_future)
            .get();
    };
    EXPECT_EQ(run([] { return 7; }), R"({"success":true,"message":"ran","data":{"value":7}})");
    EXPECT_EQ(run([]() -> int { throw std::runtime_error("the pool is gone"); }),
              R"({"success":false,"message":"audio task failed: the pool is gone"})");
}
