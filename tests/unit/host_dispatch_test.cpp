// The command table, the argument decoder and the handler lookup of the dispatcher.
#include "commands/device_runner.hpp"
#include "lib/command_args.hpp"
#include "lib/command_dispatcher.hpp"
#include "lib/command_handlers.hpp"
#include "lib/command_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <variant>

using namespace devodiz::lib;
using nlohmann::json;

namespace {

const CommandSpec& table_entry(std::string_view name) {
    const CommandSpec* s = find_command_spec(name);
    if (!s) {
        throw std::runtime_error("no command " + std::string(name));
    }
    return *s;
}

std::expected<DecodedArgs, std::string> decode(std::string_view name, const json& args) {
    return decode_command_args(table_entry(name), args, DecodeContext{{}, "main"});
}

}  // namespace

TEST(CommandTable, HoldsTheEightyOneNamesWithTheirModes) {
    const auto specs = command_specs();
    ASSERT_EQ(specs.size(), 81u);
    std::set<std::string_view> names;
    int sync = 0;
    int device = 0;
    for (const auto& s : specs) {
        EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
        EXPECT_TRUE(std::ranges::all_of(s.name, [](char c) {
            return (c >= 'a' && c <= 'z') || c == '_';
        })) << s.name;
        sync += s.mode == CommandMode::Sync;
        if (s.device) {
            ++device;
            EXPECT_EQ(s.mode, CommandMode::Async) << s.name;
            ASSERT_EQ(s.args.size(), 1u) << s.name;
            EXPECT_EQ(s.args[0].key, "args");
            EXPECT_EQ(s.args[0].type, ArgType::Json);
        }
    }
    EXPECT_EQ(sync, 26);
    EXPECT_EQ(device, 50);
    // Asynchronous beside the device commands: exactly these five.
    std::set<std::string_view> async_host;
    for (const auto& s : specs) {
        if (s.mode == CommandMode::Async && !s.device) {
            async_host.insert(s.name);
        }
    }
    EXPECT_EQ(async_host,
              (std::set<std::string_view>{"proxy_http_request", "proxy_http_stream",
                                          "browser_create", "browser_navigate", "browser_read"}));
}

TEST(CommandTable, MatchesNamesByteForByte) {
    EXPECT_NE(find_command_spec("run_command"), nullptr);
    for (const char* near : {"Run_Command", "run_command ", " run_command", "run-command",
                             "run_comman", "RUN_COMMAND", ""}) {
        EXPECT_EQ(find_command_spec(near), nullptr) << '"' << near << '"';
    }
}

TEST(CommandDecoder, FollowsTheTypeRulesAndTexts) {
    struct Row {
        const char* command;
        json args;
        const char* error;  // nullptr: decodes
    };
    const Row rows[] = {
        // Missing keys; the device form needs `args` as a key, null and {} are values.
        {"wifi_status", json::object(),
         "invalid args `args` for command `wifi_status`: command wifi_status missing required key "
         "args"},
        {"wifi_status", {{"args", nullptr}}, nullptr},
        {"wifi_status", {{"args", json::object()}}, nullptr},
        {"capture_screen", json::object(),
         "invalid args `mode` for command `capture_screen`: command capture_screen missing "
         "required key mode"},
        // u32 / u16: non-negative integers within range, floats never.
        {"pty_write",
         {{"id", -1}, {"data", "x"}},
         "invalid args `id` for command `pty_write`: invalid value: integer `-1`, expected u32"},
        {"pty_write",
         {{"id", 1.5}, {"data", "x"}},
         "invalid args `id` for command `pty_write`: invalid type: floating point `1.5`, expected "
         "u32"},
        {"pty_write",
         {{"id", 1.0}, {"data", "x"}},
         "invalid args `id` for command `pty_write`: invalid type: floating point `1.0`, expected "
         "u32"},
        {"pty_write",
         {{"id", "1"}, {"data", "x"}},
         "invalid args `id` for command `pty_write`: invalid type: string \"1\", expected u32"},
        {"pty_write", {{"id", 4294967295u}, {"data", "x"}}, nullptr},
        {"pty_write",
         {{"id", 4294967296u}, {"data", "x"}},
         "invalid args `id` for command `pty_write`: invalid value: integer `4294967296`, expected "
         "u32"},
        {"pty_spawn",
         {{"id", 1}, {"cols", 65535}, {"rows", 65536}},
         "invalid args `rows` for command `pty_spawn`: invalid value: integer `65536`, expected "
         "u16"},
        // Table order: the first failing key is reported, even when a later one fails too.
        {"pty_spawn",
         {{"rows", "x"}, {"cols", "y"}},
         "invalid args `id` for command `pty_spawn`: command pty_spawn missing required key id"},
        // i32 and f32.
        {"voice_set_voice", {{"speakerId", -2147483648LL}, {"speed", 1}}, nullptr},
        {"voice_set_voice",
         {{"speakerId", 2147483648LL}, {"speed", 1}},
         "invalid args `speakerId` for command `voice_set_voice`: invalid value: integer "
         "`2147483648`, expected i32"},
        {"voice_set_voice",
         {{"speakerId", 0}, {"speed", "fast"}},
         "invalid args `speed` for command `voice_set_voice`: invalid type: string \"fast\", "
         "expected f32"},
        // bool only true/false.
        {"voice_init",
         {{"loadTts", 1}},
         "invalid args `loadTts` for command `voice_init`: invalid type: integer `1`, expected a "
         "boolean"},
        {"voice_init",
         {{"loadTts", "true"}},
         "invalid args `loadTts` for command `voice_init`: invalid type: string \"true\", "
         "expected a boolean"},
        // Text: strings only.
        {"run_command",
         {{"command", nullptr}},
         "invalid args `command` for command `run_command`: invalid type: null, expected a string"},
        {"run_command",
         {{"command", json::array()}},
         "invalid args `command` for command `run_command`: invalid type: sequence, expected a "
         "string"},
        {"open_path",
         {{"path", json::object()}},
         "invalid args `path` for command `open_path`: invalid type: map, expected a string"},
        // Optional text: missing or null is absent; other types still fail.
        {"proxy_http_request", {{"method", "GET"}, {"endpoint", "/x"}}, nullptr},
        {"proxy_http_request", {{"method", "GET"}, {"endpoint", "/x"}, {"body", nullptr}}, nullptr},
        {"proxy_http_request",
         {{"method", "GET"}, {"endpoint", "/x"}, {"body", 5}},
         "invalid args `body` for command `proxy_http_request`: invalid type: integer `5`, "
         "expected a string"},
        {"proxy_http_request",
         {{"method", "GET"}},
         "invalid args `endpoint` for command `proxy_http_request`: command proxy_http_request "
         "missing required key endpoint"},
        // Channels.
        {"proxy_http_stream",
         {{"method", "POST"},
          {"endpoint", "/c"},
          {"streamId", nullptr},
          {"onChunk", "__CHANNEL__:7"}},
         nullptr},
        {"proxy_http_stream",
         {{"method", "POST"}, {"endpoint", "/c"}, {"onChunk", 7}},
         "invalid args `onChunk` for command `proxy_http_stream`: invalid type: expected a "
         "channel"},
        // Any JSON value, and keys the command does not know.
        {"browser_action", {{"label", "tarni-browser-1"}, {"action", nullptr}}, nullptr},
        {"run_command", {{"command", "true"}, {"extra", {1, 2}}, {"Command", 5}}, nullptr},
    };
    for (const auto& r : rows) {
        auto got = decode(r.command, r.args);
        if (r.error) {
            ASSERT_FALSE(got) << r.command << ' ' << r.args.dump();
            EXPECT_EQ(got.error(), r.error) << r.args.dump();
        } else {
            EXPECT_TRUE(got) << r.command << ' ' << r.args.dump() << ": " << got.error();
        }
    }
}

TEST(CommandDecoder, HandsOverTypedValues) {
    auto stream = decode(
        "proxy_http_stream",
        {{"method", "POST"}, {"endpoint", "/chat"}, {"body", "{}"}, {"onChunk", "__CHANNEL__:42"}});
    ASSERT_TRUE(stream) << stream.error();
    EXPECT_EQ(stream->text("method"), "POST");
    EXPECT_EQ(stream->optional_text("body"), std::optional<std::string>("{}"));
    EXPECT_EQ(stream->optional_text("streamId"), std::nullopt);
    EXPECT_EQ(stream->channel("onChunk").id(), 42u);
    EXPECT_EQ(stream->describe(), (json{{"method", "POST"},
                                        {"endpoint", "/chat"},
                                        {"body", "{}"},
                                        {"streamId", nullptr},
                                        {"onChunk", "channel:42"}}));

    auto voice = decode("voice_set_voice", {{"speakerId", -3}, {"speed", 2}});
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->i32("speakerId"), -3);
    EXPECT_FLOAT_EQ(voice->f32("speed"), 2.0f);
    auto pty = decode("pty_resize", {{"id", 7}, {"cols", 80}, {"rows", 24}});
    ASSERT_TRUE(pty);
    EXPECT_EQ(pty->u32("id"), 7u);
    EXPECT_EQ(pty->u16("cols"), 80);
    // A handler reading a key or type it does not have is a fault, never a silent default.
    EXPECT_THROW((void)pty->text("id"), std::logic_error);
    EXPECT_THROW((void)pty->u32("nope"), std::logic_error);
}

namespace {

using devodiz::bridge::CommandRow;
using devodiz::bridge::MainThreadHandler;
using devodiz::bridge::TaskHandler;

CommandResult answer_now(const CommandCall&) {
    return nullptr;
}

boost::asio::awaitable<CommandResult> answer_later(CommandCall) {
    co_return nullptr;
}

}  // namespace

TEST(CommandRows, AWellFormedTableIsSortedCompleteAndRunsAsynchronousCommandsAsTasks) {
    constexpr auto S = CommandMode::Sync;
    constexpr auto A = CommandMode::Async;
    // A synchronous command may finish as a task (decoded on the main thread first).
    constexpr CommandRow good[] = {{"a_now", S, {}, answer_now},
                                   {"b_later", A, {}, answer_later},
                                   {"c_then", S, {}, answer_later}};
    constexpr CommandRow unsorted[] = {{"b", S, {}, answer_now}, {"a", S, {}, answer_now}};
    constexpr CommandRow twice[] = {{"a", S, {}, answer_now}, {"a", S, {}, answer_now}};
    constexpr CommandRow async_on_main[] = {{"a", A, {}, answer_now}};
    constexpr CommandRow no_handler[] = {{"a", S, {}, MainThreadHandler{}}};
    constexpr CommandRow no_task[] = {{"a", A, {}, TaskHandler{}}};
    EXPECT_TRUE(devodiz::bridge::well_formed(good));
    EXPECT_FALSE(devodiz::bridge::well_formed(unsorted));
    EXPECT_FALSE(devodiz::bridge::well_formed(twice));
    EXPECT_FALSE(devodiz::bridge::well_formed(async_on_main));
    EXPECT_FALSE(devodiz::bridge::well_formed(no_handler));
    EXPECT_FALSE(devodiz::bridge::well_formed(no_task));
}

TEST(CommandHandlers, EveryHostCommandHasItsAreasHandlerAndNoDeviceCommandHasOne) {
    int finished_as_task = 0;
    for (const auto& command : command_specs()) {
        const auto* handler = find_command_handler(command.name);
        if (command.device) {
            EXPECT_EQ(handler, nullptr) << command.name;
            continue;
        }
        ASSERT_NE(handler, nullptr) << command.name;
        const bool task = std::holds_alternative<TaskHandler>(*handler);
        if (command.mode == CommandMode::Async) {
            EXPECT_TRUE(task) << command.name;
        } else if (task) {
            ++finished_as_task;
        }
    }
    // Only run_command is decoded on the main thread and then runs as a task: a long command
    // line must not freeze both windows.
    EXPECT_EQ(finished_as_task, 1);
    EXPECT_TRUE(std::holds_alternative<TaskHandler>(*find_command_handler("run_command")));
    EXPECT_EQ(find_command_handler("not_a_command"), nullptr);
    EXPECT_EQ(find_command_handler("Run_Command"), nullptr);
    EXPECT_EQ(devodiz::commands::not_available_text("wifi_status"),
              "Command wifi_status is not available in this build");
}
