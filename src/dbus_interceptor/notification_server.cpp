#include "dbus_interceptor/notification_server.hpp"

#include <cstdio>

namespace devodiz::dbus_interceptor {

void start_notification_server(framework::AppHandle) {
    std::fprintf(stderr, "The notification server is not built yet; continuing without it.\n");
}

}  // namespace devodiz::dbus_interceptor
