// The notification server as the shell starts it, on an application that has its runtime but no
// window: it takes the session bus's notification name and forwards to the agent socket of the
// test's runtime directory. Ends on SIGINT or SIGTERM.

#include "dbus_interceptor/notification_server.hpp"
#include "framework/app_core.hpp"
#include "runtime/runtime.hpp"

#include <pthread.h>

#include <csignal>
#include <memory>

using namespace devodiz;

int main() {
    // The stop signals are taken by sigwait below; block them before any thread starts.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    auto core = std::make_shared<framework::AppCore>(
        framework::Context{{}, {}, {}, framework::AssetStore::embedded()},
        std::vector<std::unique_ptr<framework::Plugin>>{},
        std::unordered_map<std::type_index, std::shared_ptr<void>>{});
    const framework::AppHandle app = core->handle();
    dbus_interceptor::start_notification_server(app);

    int signal_number = 0;
    while (sigwait(&stop_signals, &signal_number) != 0) {
    }
    app.runtime().shutdown();
    return 0;
}
