// The floor of a device list: the same bus calls a list makes, made one after another on one
// open connection with the bus library's plain blocking call (no proxy, nothing but the calls).
//
//   bus_round_trip DESTINATION < CALLS
//
// CALLS holds one call per line: "PATH INTERFACE METHOD [TEXT ...]", each TEXT one string
// argument. Prints "<total ms> <median µs of the GetAll calls> <calls> <ms of the other calls>" on
// one line (the last: where the walk departs from calls x one GetAll); the bus is
// DBUS_SYSTEM_BUS_ADDRESS's. The first call is made twice, the first time untimed.

#include <systemd/sd-bus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Call {
    std::string path, interface, method;
    std::vector<std::string> texts;
};

bool make(sd_bus* bus, const char* destination, const Call& call) {
    sd_bus_message* message = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus, &message, destination, call.path.c_str(),
                                           call.interface.c_str(), call.method.c_str());
    for (const auto& text : call.texts) {
        if (r >= 0) {
            r = sd_bus_message_append_basic(message, 's', text.c_str());
        }
    }
    if (r >= 0) {
        r = sd_bus_call(bus, message, 0, &error, &reply);
    }
    if (r < 0) {
        std::fprintf(stderr, "%s %s.%s failed: %s\n", call.path.c_str(), call.interface.c_str(),
                     call.method.c_str(), error.message ? error.message : "?");
    }
    sd_bus_message_unref(reply);
    sd_bus_message_unref(message);
    sd_bus_error_free(&error);
    return r >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DESTINATION < CALLS\n", argv[0]);
        return 2;
    }
    std::vector<Call> calls;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        Call call;
        if (!(words >> call.path >> call.interface >> call.method)) {
            continue;
        }
        for (std::string text; words >> text;) {
            call.texts.push_back(text);
        }
        calls.push_back(std::move(call));
    }
    if (calls.empty()) {
        std::fprintf(stderr, "no calls given\n");
        return 2;
    }
    sd_bus* bus = nullptr;
    if (int r = sd_bus_open_system(&bus); r < 0) {
        std::fprintf(stderr, "cannot open the system bus: %d\n", r);
        return 1;
    }
    if (!make(bus, argv[1], calls.front())) {  // warms the peer
        return 1;
    }
    std::vector<double> get_all;
    double others = 0;  // ms
    const auto start = std::chrono::steady_clock::now();
    for (const auto& call : calls) {
        const auto before = std::chrono::steady_clock::now();
        if (!make(bus, argv[1], call)) {
            return 1;
        }
        const double took =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before)
                .count();
        if (call.method == "GetAll") {
            get_all.push_back(took);
        } else {
            others += took / 1000;
        }
    }
    const double total =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sd_bus_flush_close_unref(bus);
    std::sort(get_all.begin(), get_all.end());
    std::printf("%.3f %.1f %zu %.3f\n", total, get_all.empty() ? 0.0 : get_all[get_all.size() / 2],
                calls.size(), others);
    return 0;
}
