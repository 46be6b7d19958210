/*
 * Maps the page's command names onto calls on the GTK window. Actions answer JSON null and queries
 * answer a value, while an empty optional tells the caller that the name is not a window command.
 */
#include "gtk/window_control.hpp"

namespace lyrova::gtk {

using nlohmann::json;

// The label is ignored because there is one window. It is fetched anew on each call, and a missing
// one throws before any command is looked at.
std::optional<json> GtkWindowControl::act(const std::string& command, const std::string&) {
    GtkWindow* w = window_();
    if (!w) throw std::runtime_error("the window is gone");
    if (command == "minimize") gtk_window_iconify(w);
    else if (command == "maximize") gtk_window_maximize(w);
    else if (command == "unmaximize") gtk_window_unmaximize(w);
    else if (command == "toggle_maximize" || command == "internal_toggle_maximize") {
        if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
        else gtk_window_maximize(w);
    } else if (command == "close") gtk_window_close(w);
    else if (command == "start_dragging") beginDrag_();
    else if (command == "set_focus") gtk_window_present(w);
    else if (command == "center") gtk_window_set_position(w, GTK_WIN_POS_CENTER);
    else if (command == "is_maximized") return bool(gtk_window_is_maximized(w));
    else if (command == "is_focused") return bool(gtk_window_is_active(w));
    else if (command == "is_visible") return bool(gtk_widget_get_visible(GTK_WIDGET(w)));
    else if (command == "is_decorated") return bool(gtk_window_get_decorated(w));
    else if (command == "is_minimized") {
        // GTK 3 offers no direct query for this, so the state is read from the underlying GDK
        // window. That is null until the widget is realized, which counts as not minimized.
        GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(w));
        return g && (gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED);
    } else if (command == "title") return std::string(gtk_window_get_title(w) ? gtk_window_get_title(w) : "");
    else return std::nullopt;
    return json(nullptr);
}

}  // namespace lyrova::gtk
