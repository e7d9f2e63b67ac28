// The notification server as the shell starts it, on an application that has its runtime but no
// window: it takes the session bus's notification name and forwards to the agent socket of the
// test's runtime directory. Ends on SIGINT or SIGTERM.

#include "dbus_interceptor/notification_server.hpp"
#include "device_test_server.hpp"

int main() {
    return devodiz::test_support::run_until_stopped([](devodiz::framework::AppHandle app) {
        devodiz::dbus_interceptor::start_notification_server(app);
    });
}
