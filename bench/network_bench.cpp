// Per-call time of the network commands against nmcli, side by side on one NetworkManager mock
// (python-dbusmock with the project's template) on a private bus.
//
//   network_bench [calls]     (default 20 calls of each)
//
// Our figure is one command as the shell runs it (its own bus connection, every call and read);
// nmcli's is one run of the program, which is how a script would ask the same question.

#include "nm_test_support.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

using namespace devodiz::test;
using Clock = std::chrono::steady_clock;

namespace {

double median_ms(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double time_command(CommandRunner& runner, const std::string& name, const nlohmann::json& args,
                    int calls) {
    std::vector<double> samples;
    for (int i = 0; i < calls; ++i) {
        const auto start = Clock::now();
        const auto answer = runner.run(name, args);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!answer.record || !answer.json()["success"].get<bool>()) {
            std::fprintf(stderr, "%s failed: %s\n", name.c_str(), answer.command_text().c_str());
            std::exit(1);
        }
    }
    return median_ms(samples);
}

double time_program(std::vector<std::string> argv, int calls) {
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    std::vector<double> samples;
    for (int i = 0; i < calls; ++i) {
        const auto start = Clock::now();
        pid_t pid = -1;
        if (posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ) != 0) {
            std::fprintf(stderr, "cannot run %s\n", args[0]);
            std::exit(1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed\n", args[0]);
            std::exit(1);
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    return median_ms(samples);
}

void report(const char* what, double ours, double theirs) {
    std::printf("%-38s %9.2f ms %9.2f ms %7.3f %s\n", what, ours, theirs, ours / theirs,
                ours <= theirs / 2 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    PrivateBus bus;
    MockNetworkManager mock(bus);
    CommandRunner runner;

    const auto wlan = mock.add_device("wlan0", "wlan0", 2, 100);
    mock.set_active_access_point(wlan,
                                 mock.add_access_point(wlan, "home", "Home", 70, 1, 0, 0x188));
    for (int i = 0; i < 5; ++i) {
        mock.add_profile("Saved " + std::to_string(i), "802-11-wireless");
    }
    mock.add_profile("Wired connection 1", "802-3-ethernet");

    std::printf("%d calls each, median per call\n", calls);
    std::printf("%-38s %12s %12s %7s\n", "", "shell", "nmcli", "ratio");
    report("wifi_status / nmcli radio wifi", time_command(runner, "wifi_status", {}, calls),
           time_program({"nmcli", "-t", "radio", "wifi"}, calls));
    report("list_saved / nmcli connection show", time_command(runner, "list_saved", {}, calls),
           time_program({"nmcli", "-t", "-f", "NAME,TYPE", "connection", "show"}, calls));

    for (int i = 0; i < 199; ++i) {
        mock.add_access_point(wlan, "ap" + std::to_string(i), "Network " + std::to_string(i % 150),
                              static_cast<std::uint8_t>(i % 100), 1, 0, i % 3 ? 0x188 : 0);
    }
    report("list_networks (200 APs) / nmcli wifi",
           time_command(runner, "list_networks", {{"rescan", false}}, calls),
           time_program({"nmcli", "-t", "dev", "wifi", "list", "--rescan", "no"}, calls));
    return 0;
}
