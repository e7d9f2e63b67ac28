#include "runtime/main_thread.hpp"

#include <glib.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace devodiz::runtime {
namespace {

gboolean run_closure(gpointer data) {
    auto* fn = static_cast<std::function<void()>*>(data);
    try {
        (*fn)();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "A main-thread task failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "A main-thread task failed with an unknown error.\n");
    }
    return G_SOURCE_REMOVE;
}

void free_closure(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

bool is_main_thread() {
    return g_main_context_is_owner(g_main_context_default()) != FALSE;
}

void run_on_main(std::function<void()> fn) {
    if (is_main_thread()) {
        run_closure(&fn);
        return;
    }
    post_to_main(std::move(fn));
}

void post_to_main(std::function<void()> fn) {
    auto* heap = new std::function<void()>(std::move(fn));
    // An idle source at default priority keeps FIFO order among closures posted this way.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run_closure, heap, free_closure);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

}  // namespace devodiz::runtime
