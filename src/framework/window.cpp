#include "framework/window.hpp"

#include "framework/app_core.hpp"
#include "framework/app_origin_policy.hpp"
#include "framework/file_drops.hpp"
#include "framework/gobject_ptr.hpp"
#include "framework/permissions/permission_authority.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace devodiz::framework {
namespace {

void apply_icon(GtkWindow* window, const Icon& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) {
        return;
    }
    // The pixbuf borrows the samples, which live in the context as long as the application.
    const auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(
        gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                 icon.height, icon.width * 4, nullptr, nullptr));
    gtk_window_set_icon(window, pixbuf.get());
}

}  // namespace

Window::Window(AppCore& core, const WindowConfig& config) : core_(core), label_(config.label) {
    WebViewOptions options;
    options.label = label_;
    options.window_label = label_;
    options.url = app_url(config.url);
    options.devtools = config.devtools;
    options.transparent = config.transparent;
    options.controlled_by_automation = core_.automation.enabled;
    options.file_drops = config.drag_drop;
    // The view starts loading its page as it is made: made first, the engine starts its web
    // process and fetches the page while the window below is built (the first window of the
    // process also loads the toolkit's theme, tens of milliseconds of the main thread).
    webview_ = std::make_unique<WebView>(core_, options);
    if (permissions::PermissionAuthority::is_own_page(options.url)) {
        keep_to_app_origin(webview_->view(), label_);
    }

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* w = GTK_WINDOW(window_);
    gtk_window_set_title(w, config.title.c_str());
    gtk_window_set_default_size(w, config.width, config.height);
    gtk_window_set_decorated(w, config.decorations ? TRUE : FALSE);
    gtk_window_set_accept_focus(w, config.focus ? TRUE : FALSE);
    if (config.center) {
        gtk_window_set_position(w, GTK_WIN_POS_CENTER);
    }
    if (config.transparent) {
        GdkScreen* screen = gtk_widget_get_screen(window_);
        if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen)) {
            gtk_widget_set_visual(window_, rgba);
        }
        gtk_widget_set_app_paintable(window_, TRUE);
    }
    apply_icon(w, core_.context.icon);

    overlay_ = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(window_), overlay_);

    gtk_container_add(GTK_CONTAINER(overlay_), webview_->widget());
    if (!config.drag_drop) {
        gtk_drag_dest_unset(webview_->widget());
    }

    g_signal_connect(window_, "delete-event", G_CALLBACK(&Window::on_delete_event), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(&Window::on_destroy), this);
    g_signal_connect(window_, "focus-in-event", G_CALLBACK(&Window::on_focus_in), this);
    g_signal_connect(window_, "focus-out-event", G_CALLBACK(&Window::on_focus_out), this);

    if (config.fullscreen) {
        if (config.monitor) {
            fullscreen_on_monitor(*config.monitor);
        } else {
            fullscreen();
        }
    }
    if (config.visible) {
        show();
    }
}

Window::~Window() {
    destroy();
}

void Window::set_title(const std::string& title) {
    if (!destroyed_) {
        gtk_window_set_title(gtk_window(), title.c_str());
    }
}

void Window::fullscreen() {
    if (!destroyed_) {
        gtk_window_fullscreen(gtk_window());
    }
}

void Window::fullscreen_on_monitor(int monitor) {
    if (destroyed_) {
        return;
    }
    GdkScreen* screen = gtk_widget_get_screen(window_);
    GdkDisplay* display = gdk_screen_get_display(screen);
    if (monitor < 0 || monitor >= gdk_display_get_n_monitors(display)) {
        gtk_window_fullscreen(gtk_window());
        return;
    }
    gtk_window_fullscreen_on_monitor(gtk_window(), screen, monitor);
}

void Window::show() {
    if (!destroyed_) {
        gtk_widget_show_all(window_);
    }
}

void Window::request_close() {
    if (destroyed_) {
        return;
    }
    if (!core_.close_requested(*this)) {
        destroy();
    }
}

void Window::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    g_signal_handlers_disconnect_by_data(window_, this);
    children_.clear();
    webview_.reset();
    gtk_widget_destroy(window_);
    core_.window_destroyed(label_);
}

gboolean Window::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    // TRUE keeps the window: the handler refused, or destroy() will run through request_close.
    w->request_close();
    return TRUE;
}

void Window::on_destroy(GtkWidget*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (!w->destroyed_) {
        w->destroyed_ = true;
        w->children_.clear();
        w->webview_.reset();
        w->core_.window_destroyed(w->label_);
    }
}

gboolean Window::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (w->core_.window_event) {
        WindowEvent ev(WindowEventKind::Focused, w->label_);
        w->core_.window_event(*w, ev);
    }
    return FALSE;
}

gboolean Window::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (w->core_.window_event) {
        WindowEvent ev(WindowEventKind::Unfocused, w->label_);
        w->core_.window_event(*w, ev);
    }
    return FALSE;
}

}  // namespace devodiz::framework

namespace devodiz::framework {
namespace {

void place(GtkWidget* widget, int x, int y, int width, int height) {
    gtk_widget_set_halign(widget, GTK_ALIGN_START);
    gtk_widget_set_valign(widget, GTK_ALIGN_START);
    gtk_widget_set_margin_start(widget, x < 0 ? 0 : x);
    gtk_widget_set_margin_top(widget, y < 0 ? 0 : y);
    gtk_widget_set_size_request(widget, width < 1 ? 1 : width, height < 1 ? 1 : height);
}

}  // namespace

std::expected<WebView*, std::string> Window::add_child_webview(const WebViewOptions& options, int x,
                                                               int y, int width, int height) {
    if (destroyed_) {
        return std::unexpected("the window is closed");
    }
    if (options.label.empty()) {
        return std::unexpected("a web view needs a label");
    }
    if (core_.webviews.contains(options.label) || core_.windows.contains(options.label)) {
        return std::unexpected("a web view with the label `" + options.label + "` already exists");
    }
    WebViewOptions placed = options;
    placed.window_label = label_;  // a child carries its window's label for the permission check
    auto view = std::make_unique<WebView>(core_, placed);
    place(view->widget(), x, y, width, height);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay_), view->widget());
    gtk_widget_show(view->widget());
    WebView* raw = view.get();
    children_.emplace(options.label, std::move(view));
    return raw;
}

bool Window::set_child_bounds(const std::string& label, int x, int y, int width, int height) {
    auto it = children_.find(label);
    if (it == children_.end()) {
        return false;
    }
    place(it->second->widget(), x, y, width, height);
    return true;
}

bool Window::remove_child_webview(const std::string& label) {
    return children_.erase(label) > 0;
}

WebView* Window::child_webview(const std::string& label) const {
    auto it = children_.find(label);
    return it == children_.end() ? nullptr : it->second.get();
}

}  // namespace devodiz::framework
