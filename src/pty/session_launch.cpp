#include "pty/session_launch.hpp"

#include "text/utf8_text.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace devodiz::pty {
namespace {

constexpr std::string_view k_default_program = "/bin/bash";
constexpr std::string_view k_fallback_login_shell = "/bin/sh";
constexpr std::string_view k_terminal_type = "xterm-256color";
constexpr std::string_view k_cwd_tools = "/agent/bin";
constexpr std::string_view k_home_tools = "/Desktop/DE/veldmark/agent/bin";

bool is_text(std::string_view value) {
    return text::utf8_lossy(value) == value;
}

/// The entry's value when NAME is present at all (valid text or not).
std::optional<std::string_view> raw_value(const std::vector<std::string>& environment,
                                          std::string_view name) {
    for (const auto& entry : environment) {
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
            return std::string_view(entry).substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

/// The value of NAME when it is set and valid text.
std::optional<std::string> text_value(const std::vector<std::string>& environment,
                                      std::string_view name) {
    auto value = raw_value(environment, name);
    if (!value || !is_text(*value)) {
        return std::nullopt;
    }
    return std::string(*value);
}

void set_value(std::vector<std::string>& environment, std::string_view name,
               std::string_view value) {
    std::string entry = std::string(name) + "=" + std::string(value);
    for (auto& existing : environment) {
        if (existing.size() > name.size() && existing.starts_with(name) &&
            existing[name.size()] == '=') {
            existing = std::move(entry);
            return;
        }
    }
    environment.push_back(std::move(entry));
}

}  // namespace

SessionLaunch plan_session_launch(const LaunchInputs& inputs) {
    const auto& env = inputs.environment;
    SessionLaunch launch;
    launch.argv = {text_value(env, "SHELL").value_or(std::string(k_default_program)), "-l"};

    // The chosen directory: HOME, else USERPROFILE. It is tried first; the program's own home
    // comes next when the chosen one is not a directory.
    auto chosen = text_value(env, "HOME");
    if (!chosen) {
        chosen = text_value(env, "USERPROFILE");
    }
    if (chosen && inputs.is_directory(*chosen)) {
        launch.working_dirs.push_back(*chosen);
    } else if (auto home = raw_value(env, "HOME")) {
        launch.working_dirs.emplace_back(*home);
    } else if (inputs.account_home) {
        launch.working_dirs.push_back(*inputs.account_home);
    }

    launch.environment = env;
    if (!raw_value(env, "SHELL")) {
        const bool usable = inputs.account_shell && !inputs.account_shell->empty() &&
                            inputs.is_executable(*inputs.account_shell);
        set_value(launch.environment, "SHELL",
                  usable ? *inputs.account_shell : std::string(k_fallback_login_shell));
    }
    set_value(launch.environment, "TERM", k_terminal_type);

    std::vector<std::string> tool_dirs;
    if (inputs.current_dir) {
        tool_dirs.push_back(*inputs.current_dir + std::string(k_cwd_tools));
    }
    if (chosen) {
        tool_dirs.push_back(*chosen + std::string(k_home_tools));
    }
    const auto found = std::find_if(tool_dirs.begin(), tool_dirs.end(), inputs.is_directory);
    if (found != tool_dirs.end()) {
        set_value(launch.environment, "PATH", *found + ":" + text_value(env, "PATH").value_or(""));
    }
    return launch;
}

LaunchInputs current_launch_inputs() {
    LaunchInputs inputs;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        inputs.environment.emplace_back(*entry);
    }
    std::error_code ec;
    if (auto cwd = std::filesystem::current_path(ec); !ec && is_text(cwd.native())) {
        inputs.current_dir = cwd.native();
    }
    // getpwuid_r keeps this safe beside other threads that read the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result) {
        if (result->pw_dir) {
            inputs.account_home = result->pw_dir;
        }
        if (result->pw_shell) {
            inputs.account_shell = result->pw_shell;
        }
    }
    inputs.is_directory = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    inputs.is_executable = [](const std::string& path) {
        struct stat st {};
        return ::access(path.c_str(), X_OK) == 0 && ::stat(path.c_str(), &st) == 0 &&
               S_ISREG(st.st_mode);
    };
    return inputs;
}

}  // namespace devodiz::pty
