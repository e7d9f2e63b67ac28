// The desktop services' pure parts: the notification record and retry schedule, the terminal
// launch plan, and the map download's URL, slug and text rules.

#include "commands/maps/build_extract_url.hpp"
#include "commands/maps/maps_download_result.hpp"
#include "commands/maps/maps_fetch.hpp"
#include "commands/maps/slugify.hpp"
#include "dbus_interceptor/notification_ids.hpp"
#include "dbus_interceptor/notification_record.hpp"
#include "dbus_interceptor/retry_delay.hpp"
#include "pty/session_launch.hpp"
#include "text/percent_encode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace devodiz;

TEST(NotificationRecord, IsCompactSortedAndKeepsTextAsItIs) {
    dbus_interceptor::Notification n{.app_name = "notify-send", .summary = "T", .body = "B"};
    EXPECT_EQ(
        dbus_interceptor::notification_record_text(n),
        R"json({"action_data":{},"body":"B","category":"system","priority":"normal","source_app":"notify-send","title":"T"})json");
    n.summary = "Ça \"va\"\n\\";
    n.actions = {"k1", "Open", "k2", "Dismiss", "k3"};
    n.urgency = 2;
    EXPECT_EQ(
        dbus_interceptor::notification_record_text(n),
        R"json({"action_data":{"intervention_options":["Open","Dismiss"]},"body":"B","category":"system","priority":"critical","source_app":"notify-send","title":"Ça \"va\"\n\\"})json");
}

TEST(NotificationRecord, PriorityComesOnlyFromTheByte) {
    using dbus_interceptor::priority_of;
    EXPECT_EQ(priority_of(0), "low");
    EXPECT_EQ(priority_of(2), "critical");
    for (int level : {1, 3, 255}) {
        EXPECT_EQ(priority_of(static_cast<std::uint8_t>(level)), "normal") << level;
    }
    EXPECT_EQ(priority_of(std::nullopt), "normal");
}

TEST(NotificationRecord, LabelsAreTheSecondOfEachCompletePair) {
    using dbus_interceptor::action_labels;
    EXPECT_EQ(action_labels({}), std::vector<std::string>{});
    EXPECT_EQ(action_labels({"only-key"}), std::vector<std::string>{});
    EXPECT_EQ(action_labels({"a", "A", "b", "B", "c"}), (std::vector<std::string>{"A", "B"}));
}

TEST(NotificationIds, NewIdsCountFromOneAndReplacementsKeepTheirs) {
    dbus_interceptor::NotificationIds ids;
    EXPECT_EQ(ids.id_for(0), 1u);
    EXPECT_EQ(ids.id_for(42), 42u);
    EXPECT_EQ(ids.id_for(0), 2u);
}

TEST(NotificationServerRetry, DelaysDoubleUpToAMinute) {
    std::vector<long> delays;
    auto delay = dbus_interceptor::k_first_retry_delay;
    for (int i = 0; i < 8; ++i) {
        delays.push_back(delay.count());
        delay = dbus_interceptor::next_retry_delay(delay);
    }
    EXPECT_EQ(delays, (std::vector<long>{2, 4, 8, 16, 32, 60, 60, 60}));
}

struct LaunchCase {
    const char* name;
    std::vector<std::string> environment;
    std::set<std::string> directories;
    std::vector<std::string> argv;
    std::optional<std::string> path;  // PATH afterwards; nullopt: absent
    std::vector<std::string> working_dirs;
};

std::optional<std::string> value_of(const std::vector<std::string>& environment,
                                    const std::string& name) {
    for (const auto& entry : environment) {
        if (entry.starts_with(name + "=")) {
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

TEST(SessionLaunch, ProgramDirectoryAndSearchPath) {
    const std::string cwd_tools = "/srv/shell/agent/bin";
    const std::string home_tools = "/home/u/Desktop/DE/veldmark/agent/bin";
    const std::vector<LaunchCase> cases = {
        {"no candidate: PATH inherited",
         {"HOME=/home/u", "PATH=/usr/bin", "SHELL=/bin/zsh"},
         {"/home/u"},
         {"/bin/zsh", "-l"},
         "/usr/bin",
         {"/home/u"}},
        {"the shell's own tools first",
         {"HOME=/home/u", "PATH=/usr/bin"},
         {"/home/u", cwd_tools, home_tools},
         {"/bin/bash", "-l"},
         cwd_tools + ":/usr/bin",
         {"/home/u"}},
        {"the home's tools next",
         {"HOME=/home/u", "PATH=/usr/bin"},
         {"/home/u", home_tools},
         {"/bin/bash", "-l"},
         home_tools + ":/usr/bin",
         {"/home/u"}},
        {"PATH unset",
         {"HOME=/home/u"},
         {"/home/u", home_tools},
         {"/bin/bash", "-l"},
         home_tools + ":",
         {"/home/u"}},
        {"USERPROFILE when HOME is unset",
         {"USERPROFILE=/home/u", "PATH=/bin"},
         {"/home/u", home_tools},
         {"/bin/bash", "-l"},
         home_tools + ":/bin",
         {"/home/u"}},
        {"a HOME that is no directory falls back to the account",
         {"PATH=/bin", "USERPROFILE=/gone"},
         {},
         {"/bin/bash", "-l"},
         "/bin",
         {"/accounts/u"}},
        {"SHELL that is not text counts as unset",
         {"HOME=/home/u", "SHELL=/bin/\xff"},
         {"/home/u"},
         {"/bin/bash", "-l"},
         std::nullopt,
         {"/home/u"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pty::LaunchInputs inputs{
            .environment = c.environment,
            .current_dir = "/srv/shell",
            .account_home = "/accounts/u",
            .account_shell = "/usr/bin/fish",
            .is_directory = [&](const std::string& p) { return c.directories.contains(p); },
            .is_executable = [](const std::string& p) { return p == "/usr/bin/fish"; },
        };
        const auto launch = pty::plan_session_launch(inputs);
        EXPECT_EQ(launch.argv, c.argv);
        EXPECT_EQ(value_of(launch.environment, "PATH"), c.path);
        EXPECT_EQ(value_of(launch.environment, "TERM"), "xterm-256color");
        EXPECT_EQ(launch.working_dirs, c.working_dirs);
    }
}

TEST(SessionLaunch, UnsetShellIsFilledFromTheAccount) {
    pty::LaunchInputs inputs{.environment = {"HOME=/h"},
                             .account_shell = "/usr/bin/fish",
                             .is_directory = [](const std::string&) { return false; },
                             .is_executable = [](const std::string&) { return true; }};
    EXPECT_EQ(value_of(pty::plan_session_launch(inputs).environment, "SHELL"), "/usr/bin/fish");
    inputs.is_executable = [](const std::string&) { return false; };
    EXPECT_EQ(value_of(pty::plan_session_launch(inputs).environment, "SHELL"), "/bin/sh");
    inputs.environment.push_back("SHELL=/bin/dash");
    EXPECT_EQ(value_of(pty::plan_session_launch(inputs).environment, "SHELL"), "/bin/dash");
}

TEST(MapsText, PercentEncodingKeepsOnlyTheUnreservedSet) {
    EXPECT_EQ(text::percent_encode("New York"), "New%20York");
    EXPECT_EQ(text::percent_encode("a,b"), "a%2Cb");
    EXPECT_EQ(text::percent_encode("é-._~/"), "%C3%A9-._~%2F");
}

TEST(MapsText, Slugs) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  New York  ", "new-york"},
        {"São Paulo", "s-o-paulo"},
        {"--Rio--de--Janeiro--", "rio-de-janeiro"},
        {"東京", "area"},
        {"", "area"},
        {"İstanbul", "i-stanbul"},
        {"\u212Aelvin", "kelvin"},
        {"A1 / B2", "a1-b2"},
    };
    for (const auto& [area, slug] : cases) {
        EXPECT_EQ(commands::maps::slugify(area), slug) << area;
    }
}

TEST(MapsText, ExtractUrls) {
    using commands::maps::build_extract_url;
    const std::string box = "40.4774,40.9176,-74.2591,-73.7004";
    commands::maps::MapSources sources{.extract_base = "https://extracts.test"};
    EXPECT_EQ(build_extract_url(sources, "New York", box), std::nullopt);

    sources.api_key = "K&1";
    EXPECT_EQ(build_extract_url(sources, "New York", box),
              "https://extracts.test/extract/v1?key=K&1&region=-74.2591,40.4774,-73.7004,40.9176");
    EXPECT_EQ(build_extract_url(sources, "x", ",,,"),
              "https://extracts.test/extract/v1?key=K&1&region=,,,");
    EXPECT_EQ(build_extract_url(sources, "x", "1,2,3,4,5"), std::nullopt);

    sources.extract_template = "https://t.test/x?bbox={bbox}&name={area}&again={bbox}";
    EXPECT_EQ(build_extract_url(sources, "New York", box),
              "https://t.test/x?bbox=40.4774%2C40.9176%2C-74.2591%2C-73.7004&name=New%20York&again="
              "40.4774%2C40.9176%2C-74.2591%2C-73.7004");
    sources.extract_template = "https://t.test/fixed";
    EXPECT_EQ(build_extract_url(sources, "New York", box), "https://t.test/fixed");
}

TEST(MapsText, ResultRecordsLeaveAbsentFieldsOut) {
    EXPECT_EQ(commands::maps::err("No area name provided.").record().api_text(),
              R"json({"message":"No area name provided.","success":false})json");
    const commands::maps::MapsDownloadResult done{
        .success = true, .message = "m", .path = "/p", .area = "A"};
    EXPECT_EQ(done.record().command_json().dump(),
              R"json({"success":true,"message":"m","path":"/p","area":"A"})json");
    EXPECT_EQ(done.record().api_text(),
              R"json({"area":"A","message":"m","path":"/p","success":true})json");
    EXPECT_EQ(commands::maps::reason_phrase(404), "Not Found");
    EXPECT_EQ(commands::maps::reason_phrase(599), "<unknown status code>");
}

}  // namespace
