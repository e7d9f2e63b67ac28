// A second X client for the drop tests: it drags as a user does, with the X server's own
// pointer moved and clicked through XTEST, so the shell sees a real XDND drag.
//
//     x_drag files X Y PATH...   a GTK drag source in a small window of its own (top left)
//                                drags the PATHs as file URIs and drops them at X,Y
//     x_drag pointer X1 Y1 X2 Y2 presses at X1,Y1, moves to X2,Y2 and releases there (a drag
//                                that the window under the pointer starts itself)
//
// Coordinates are the root window's. It prints one JSON line: {"dropped": true|false, ...};
// the exit status is 0 when the drag ended with a drop the target accepted.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int k_step_ms = 20;           // between two pointer moves
constexpr int k_steps = 25;             // moves from the start to the drop point
constexpr int k_accept_wait_ms = 5000;  // for the target to accept before releasing anyway
constexpr int k_end_wait_ms = 5000;     // for the drag to end after the release

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

struct Drag {
    std::unique_ptr<Display, DisplayCloser> pointer;  // a connection of its own for XTEST
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::vector<std::string> uris;
    GdkDragContext* context = nullptr;  // the source's drag, once begun
    bool ended = false;
    bool failed = false;
    std::string failure;
    int accept_waited_ms = 0;
};

void move_to(Drag& drag, int x, int y) {
    XTestFakeMotionEvent(drag.pointer.get(), -1, x, y, CurrentTime);
    XFlush(drag.pointer.get());
}

void button(Drag& drag, bool down) {
    XTestFakeButtonEvent(drag.pointer.get(), 1, down ? True : False, CurrentTime);
    XFlush(drag.pointer.get());
}

void finish(Drag& drag) {
    std::printf("{\"dropped\": %s, \"failure\": \"%s\"}\n",
                drag.ended && !drag.failed ? "true" : "false", drag.failure.c_str());
    std::fflush(stdout);
    gtk_main_quit();
}

gboolean on_timeout_end(gpointer data) {
    auto& drag = *static_cast<Drag*>(data);
    if (!drag.ended) {
        drag.failure = "the drag did not end";
    }
    finish(drag);
    return G_SOURCE_REMOVE;
}

// After the release: a source drag reports its end by signal, a pointer-only one is done.
void released(Drag& drag) {
    if (drag.uris.empty()) {
        drag.ended = true;
        g_timeout_add(
            500,
            [](gpointer d) {
                finish(*static_cast<Drag*>(d));
                return G_SOURCE_REMOVE;
            },
            &drag);
        return;
    }
    g_timeout_add(k_end_wait_ms, on_timeout_end, &drag);
}

// At the drop point: waits (moving by one pixel, so that positions keep reaching the target)
// until the target has accepted the drag, then releases.
gboolean on_hover(gpointer data) {
    auto& drag = *static_cast<Drag*>(data);
    const bool accepted =
        drag.uris.empty() || (drag.context && gdk_drag_context_get_selected_action(drag.context));
    if (!accepted && drag.accept_waited_ms < k_accept_wait_ms) {
        drag.accept_waited_ms += 100;
        move_to(drag, drag.x2 + (drag.accept_waited_ms / 100) % 2, drag.y2);
        return G_SOURCE_CONTINUE;
    }
    move_to(drag, drag.x2, drag.y2);
    button(drag, false);
    released(drag);
    return G_SOURCE_REMOVE;
}

gboolean on_step(gpointer data) {
    auto& drag = *static_cast<Drag*>(data);
    static int step = 0;
    ++step;
    move_to(drag, drag.x1 + (drag.x2 - drag.x1) * step / k_steps,
            drag.y1 + (drag.y2 - drag.y1) * step / k_steps);
    if (step < k_steps) {
        return G_SOURCE_CONTINUE;
    }
    g_timeout_add(100, on_hover, &drag);
    return G_SOURCE_REMOVE;
}

gboolean on_start(gpointer data) {
    auto& drag = *static_cast<Drag*>(data);
    move_to(drag, drag.x1, drag.y1);
    button(drag, true);
    g_timeout_add(k_step_ms, on_step, &drag);
    return G_SOURCE_REMOVE;
}

// Starts once the window is on screen and can take the press.
gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer data) {
    g_timeout_add(200, on_start, data);
    return FALSE;
}

void on_drag_begin(GtkWidget*, GdkDragContext* context, gpointer data) {
    static_cast<Drag*>(data)->context = context;
}

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint,
                      gpointer data) {
    auto& drag = *static_cast<Drag*>(data);
    std::vector<gchar*> list;
    for (auto& uri : drag.uris) {
        list.push_back(uri.data());
    }
    list.push_back(nullptr);
    gtk_selection_data_set_uris(selection, list.data());
}

gboolean on_drag_failed(GtkWidget*, GdkDragContext*, GtkDragResult result, gpointer data) {
    auto& drag = *static_cast<Drag*>(data);
    drag.failed = true;
    drag.failure = "drag-failed " + std::to_string(static_cast<int>(result));
    return TRUE;  // no snap-back animation
}

void on_drag_end(GtkWidget*, GdkDragContext*, gpointer data) {
    auto& drag = *static_cast<Drag*>(data);
    drag.ended = true;
    finish(drag);
}

int usage() {
    std::fprintf(stderr, "usage: x_drag files X Y PATH... | x_drag pointer X1 Y1 X2 Y2\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 2) {
        return usage();
    }
    const std::string mode = argv[1];
    Drag drag;
    drag.pointer.reset(XOpenDisplay(nullptr));
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!drag.pointer ||
        !XTestQueryExtension(drag.pointer.get(), &event_base, &error_base, &major, &minor)) {
        std::fprintf(stderr, "x_drag: no X display with XTEST\n");
        return 2;
    }
    if (mode == "pointer" && argc == 6) {
        drag.x1 = std::atoi(argv[2]);
        drag.y1 = std::atoi(argv[3]);
        drag.x2 = std::atoi(argv[4]);
        drag.y2 = std::atoi(argv[5]);
        g_idle_add(on_start, &drag);
        gtk_main();
        return drag.ended && !drag.failed ? 0 : 1;
    }
    if (mode != "files" || argc < 5) {
        return usage();
    }
    drag.x2 = std::atoi(argv[2]);
    drag.y2 = std::atoi(argv[3]);
    for (int i = 4; i < argc; ++i) {
        gchar* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
        if (!uri) {
            std::fprintf(stderr, "x_drag: %s is not an absolute path\n", argv[i]);
            return 2;
        }
        drag.uris.emplace_back(uri);
        g_free(uri);
    }

    // A popup is placed where asked and stays above the shell with no window manager.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    gtk_window_set_default_size(GTK_WINDOW(window), 64, 64);
    GtkWidget* source = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), source);
    GtkTargetEntry uri_list = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(source, GDK_BUTTON1_MASK, &uri_list, 1, GDK_ACTION_COPY);
    g_signal_connect(source, "drag-begin", G_CALLBACK(on_drag_begin), &drag);
    g_signal_connect(source, "drag-data-get", G_CALLBACK(on_drag_data_get), &drag);
    g_signal_connect(source, "drag-failed", G_CALLBACK(on_drag_failed), &drag);
    g_signal_connect(source, "drag-end", G_CALLBACK(on_drag_end), &drag);
    drag.x1 = 32;
    drag.y1 = 32;
    g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), &drag);
    gtk_widget_show_all(window);
    gtk_main();
    return drag.ended && !drag.failed ? 0 : 1;
}
