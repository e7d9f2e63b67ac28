#pragma once

// What the integration test servers share: an application that has its runtime but no window,
// kept alive until SIGINT or SIGTERM, and the shell API served on it from a command table.

#include "commands/device_command.hpp"
#include "framework/app.hpp"
#include "server/api_service.hpp"

#include <functional>
#include <string>

namespace devodiz::test_support {

/// How the windowless application is made.
struct TestAppOptions {
    /// The application's identifier; empty keeps the default one.
    std::string identifier;
};

/// Blocks the stop signals (before any thread starts), builds the application, hands it to
/// `start` and waits for SIGINT or SIGTERM; then shuts the runtime down. The exit status.
int run_until_stopped(const std::function<void(framework::AppHandle)>& start,
                      const TestAppOptions& options = {});

/// Serves the shell API on `app`'s runtime: `find_route` maps a path to a command name and the
/// command runs from `commands`, as the shell runs its device commands.
void serve_shell_api(framework::AppHandle app, commands::DeviceCommandTable commands,
                     server::RouteLookup find_route);

/// What a command-path request without "args" hands the command.
enum class MissingArgs { empty_object, null };

/// A server with the real routes and the real device commands, plus one route
/// POST /test/command_path {"command": name, "args": …} that runs the command and answers, as
/// its message, the record in the form the interface receives it.
struct DeviceTestServerOptions {
    MissingArgs missing_args = MissingArgs::null;
    TestAppOptions app;
};

/// Runs that server until SIGINT or SIGTERM; the exit status.
int run_device_test_server(const DeviceTestServerOptions& options);

}  // namespace devodiz::test_support
