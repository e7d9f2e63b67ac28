#include "browser/overlay_layer.hpp"

#include "framework/gobject_ptr.hpp"

#include <algorithm>
#include <cstdio>

namespace devodiz::browser {
namespace {

// Set on a browser web view while the interface wants it hidden.
constexpr const char* k_hidden_key = "devodiz-browser-hidden";

GtkWidget* layer_of(GtkOverlay* overlay) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(overlay));
    GtkWidget* found = nullptr;
    for (GList* l = children; l && !found; l = l->next) {
        auto* child = GTK_WIDGET(l->data);
        if (GTK_IS_FIXED(child) && k_overlay_layer_name == gtk_widget_get_name(child)) {
            found = child;
        }
    }
    g_list_free(children);
    return found;
}

std::expected<GtkOverlay*, std::string> overlay_of(GtkWindow* window) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (!child) {
        return std::unexpected("window has no child widget");
    }
    if (GTK_IS_OVERLAY(child)) {
        return GTK_OVERLAY(child);
    }
    if (!GTK_IS_BOX(child)) {
        return std::unexpected(std::string("window child is ") + G_OBJECT_TYPE_NAME(child) +
                               " (expected GtkBox/GtkOverlay)");
    }
    GtkWidget* overlay = gtk_overlay_new();
    {
        // Keeps the box alive between the two containers.
        const auto held = framework::GObjectPtr<GtkWidget>::ref(child);
        gtk_container_remove(GTK_CONTAINER(window), child);
        gtk_container_add(GTK_CONTAINER(overlay), child);
    }
    gtk_container_add(GTK_CONTAINER(window), overlay);
    gtk_widget_show(overlay);
    if (!gtk_widget_get_parent(child)) {
        return std::unexpected("overlay wrap lost the content box");
    }
    std::fprintf(stderr, "[browser] wrapped the window content box in a GtkOverlay\n");
    return GTK_OVERLAY(overlay);
}

}  // namespace

std::expected<bool, std::string> place_webview_widget(GtkWindow* window, GtkWidget* webview,
                                                      const DeviceRect& rect) {
    auto overlay = overlay_of(window);
    if (!overlay) {
        return std::unexpected(overlay.error());
    }
    GtkWidget* layer = layer_of(*overlay);
    if (!layer) {
        layer = gtk_fixed_new();
        gtk_widget_set_name(layer, std::string(k_overlay_layer_name).c_str());
        gtk_widget_set_halign(layer, GTK_ALIGN_START);
        gtk_widget_set_valign(layer, GTK_ALIGN_START);
        gtk_overlay_add_overlay(*overlay, layer);
        gtk_widget_show(layer);
    }
    bool reparented = false;
    if (gtk_widget_get_parent(webview) != layer) {
        if (GtkWidget* parent = gtk_widget_get_parent(webview);
            parent && GTK_IS_CONTAINER(parent)) {
            // The framework's reference; held across the move as well.
            const auto held = framework::GObjectPtr<GtkWidget>::ref(webview);
            gtk_container_remove(GTK_CONTAINER(parent), webview);
            if (gtk_widget_get_parent(webview)) {
                return std::unexpected("could not detach the webview from its container");
            }
            gtk_fixed_put(GTK_FIXED(layer), webview, 0, 0);
        } else {
            gtk_fixed_put(GTK_FIXED(layer), webview, 0, 0);
        }
        // The framework placed the view by its margins; inside the layer it sits at (0, 0).
        gtk_widget_set_margin_start(webview, 0);
        gtk_widget_set_margin_top(webview, 0);
        reparented = true;
    }
    const int width = std::max(rect.width, 1);
    const int height = std::max(rect.height, 1);
    gtk_widget_set_margin_start(layer, std::max(rect.x, 0));
    gtk_widget_set_margin_top(layer, std::max(rect.y, 0));
    gtk_widget_set_size_request(layer, width, height);
    gtk_fixed_move(GTK_FIXED(layer), webview, 0, 0);
    gtk_widget_set_size_request(webview, width, height);
    if (!g_object_get_data(G_OBJECT(webview), k_hidden_key)) {
        gtk_widget_show(webview);
    }
    gtk_widget_show(layer);
    return reparented;
}

void set_view_visible(GtkWidget* webview, bool visible) {
    g_object_set_data(G_OBJECT(webview), k_hidden_key, visible ? nullptr : GINT_TO_POINTER(1));
    if (visible) {
        gtk_widget_show(webview);
    } else {
        gtk_widget_hide(webview);
    }
}

bool hide_empty_layer(GtkWindow* window) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (!child || !GTK_IS_OVERLAY(child)) {
        return false;
    }
    GtkWidget* layer = layer_of(GTK_OVERLAY(child));
    if (!layer) {
        return false;
    }
    GList* views = gtk_container_get_children(GTK_CONTAINER(layer));
    const bool empty = views == nullptr;
    g_list_free(views);
    if (empty) {
        gtk_widget_set_size_request(layer, 0, 0);
        gtk_widget_hide(layer);
    }
    return empty;
}

}  // namespace devodiz::browser
