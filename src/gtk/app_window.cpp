// The GTK front end's window: the web view under the private origin, the drag region and
// resize edges, focus events, over the same core as the harness.
#include "gtk/app_window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "core/host.hpp"
#include "core/loopback_http.hpp"
#include "core/media_files.hpp"
#include "gtk/dialogs.hpp"
#include "gtk/main_thread.hpp"
#include "gtk/rendering.hpp"
#include "gtk/scheme_handler.hpp"
#include "gtk/window_control.hpp"

namespace lyrova::gtk {

namespace {

// Owns the GTK window and its web view and ties them to the host core. The constructor only wires
// the ports to the core; open() later builds the widgets, connects their signals and loads the
// page. The ports reach the window and view through callbacks that read window_ and view_ at call
// time, so they see null before open() and after the window is destroyed. Mouse presses and motion
// pass through here before the page gets them, which is how edge resizing and window moves work.
// runProgram sets the order: register services, initialise GTK, attach the context, start the
// songs' server, open, then run the main loop.
class AppWindow {
public:
    AppWindow()
        : dialogs_([this] { return window_; }, [this] { return core_.folders().home; }),
          control_([this] { return window_; }, [this] { dragPending_ = true; }),
          events_([this] { return view_; }),
          core_({dialogs_, control_, events_, opener_}, options(ui_)),
          scheme_(core_, [this] { return view_; }) {}

    HostCore& core() { return core_; }
    void open();

private:
    // Static because it runs while core_ is still being built; it may use nothing of the object
    // but the executor passed in.
    static HostOptions options(Executor& ui) {
        HostOptions o;
        o.uiExecutor = &ui;
        // Shows the touch layout on this machine: only the OS type the page is told changes.
        if (const char* forced = g_getenv("LYROVA_OS_TYPE")) {
            std::string type = forced;
            // Other values are ignored. The OS family and the rest keep this machine's values.
            if (type == "android" || type == "ios") o.os.osType = o.os.platform = type;
        }
        return o;
    }

    bool onButtonPress(GdkEventButton* event);
    bool onMotion(GdkEventMotion* event);
    std::optional<GdkWindowEdge> edgeAt(double x, double y) const;

    // The declaration order matters from here to scheme_. Members are built top to bottom and
    // destroyed in reverse, and core_ is given the executor, the ports and the opener, so these
    // must come before it and outlive it.
    MainThreadExecutor ui_;
    GtkDialogs dialogs_;
    GtkWindowControl control_;
    PageEvents events_;
    XdgOpener opener_;
    HostCore core_;
    SchemeHandler scheme_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    // Set by control_ through its callback, and cleared by a new press, by a release or once the
    // move has begun.
    bool dragPending_ = false;
    // Where the last press happened, in screen coordinates, so onMotion can measure how far the
    // pointer has gone.
    double pressX_ = 0, pressY_ = 0;
    // Counts web process failures over the life of the window; it is never reset.
    int reloads_ = 0;
};

// Tells which resize edge a point of the view lies on, if any. Only a strip of 5 pixels counts: in
// a view 800 wide, x = 4 is left and x = 796 is right, while 5 and 795 are neither. A maximized
// window has no edges.
std::optional<GdkWindowEdge> AppWindow::edgeAt(double x, double y) const {
    if (gtk_window_is_maximized(window_)) return std::nullopt;
    int w = gtk_widget_get_allocated_width(GTK_WIDGET(view_)), h = gtk_widget_get_allocated_height(GTK_WIDGET(view_));
    constexpr double kBorder = 5;
    bool left = x < kBorder, right = x > w - kBorder, top = y < kBorder, bottom = y > h - kBorder;
    // Corners go first, since a point in a corner also satisfies the tests for both sides that
    // meet there.
    if (top && left) return GDK_WINDOW_EDGE_NORTH_WEST;
    if (top && right) return GDK_WINDOW_EDGE_NORTH_EAST;
    if (bottom && left) return GDK_WINDOW_EDGE_SOUTH_WEST;
    if (bottom && right) return GDK_WINDOW_EDGE_SOUTH_EAST;
    if (top) return GDK_WINDOW_EDGE_NORTH;
    if (bottom) return GDK_WINDOW_EDGE_SOUTH;
    if (left) return GDK_WINDOW_EDGE_WEST;
    if (right) return GDK_WINDOW_EDGE_EAST;
    return std::nullopt;
}

bool AppWindow::onButtonPress(GdkEventButton* event) {
    pressX_ = event->x_root, pressY_ = event->y_root;
    // A press starts with no move pending; a leftover flag would let the next motion drag the
    // window from a place that never asked for it.
    dragPending_ = false;
    // GDK reports a double click as a further event of another type, which this test leaves out.
    // Returning true on an edge keeps the press from the page, so a resize doesn't also click what
    // lies under the border.
    if (event->type == GDK_BUTTON_PRESS && event->button == 1)
        if (auto edge = edgeAt(event->x, event->y)) {
            gtk_window_begin_resize_drag(window_, *edge, 1, int(event->x_root), int(event->y_root), event->time);
            return true;
        }
    return false;
}

bool AppWindow::onMotion(GdkEventMotion* event) {
    // The move starts on the first motion past a few pixels: starting it on the press breaks double clicks.
    if (dragPending_ && (event->state & GDK_BUTTON1_MASK) &&
        std::hypot(event->x_root - pressX_, event->y_root - pressY_) > 4) {
        // Cleared first so that one press starts one move. A pointer that went 3 right and 3 down
        // has moved about 4.2 pixels and gets here; 3 right and 2 down is about 3.6 and does not.
        dragPending_ = false;
        gtk_window_begin_move_drag(window_, 1, int(event->x_root), int(event->y_root), event->time);
        return true;
    }
    // Indexed by GdkWindowEdge, so the order must be that of the enum: GDK_WINDOW_EDGE_EAST is 4
    // and gives "e-resize".
    static const char* names[] = {"nw-resize", "n-resize", "ne-resize", "w-resize", "e-resize",
                                  "sw-resize", "s-resize", "se-resize"};
    // The cursor is left alone while the button is held, so dragging something in the page across
    // the border doesn't change it.
    if (!(event->state & GDK_BUTTON1_MASK)) {
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
        auto edge = edgeAt(event->x, event->y);
        if (edge) {
            GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdk), names[*edge]);
            gdk_window_set_cursor(gdk, cursor);
            // The GDK window keeps its own reference. A theme without this cursor gives null,
            // which set_cursor takes as a return to the default.
            if (cursor) g_object_unref(cursor);
        } else {
            gdk_window_set_cursor(gdk, nullptr);
        }
    }
    return false;
}

// Needs GTK initialised and the core attached, as the window record and the icon come from the
// context. The scheme, the page script and the policies must be in place before the load at the
// end.
void AppWindow::open() {
    const ApplicationContext& context = core_.context();
    // at() throws if the configuration lists no window; further entries are not used.
    const WindowRecord& record = context.config.windows.at(0);

    std::string dataDir = core_.folders().appLocalData + "/webview";
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", dataDir.c_str(), "base-cache-directory", (core_.folders().appCache + "/webview").c_str(),
        nullptr);
    WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // WebKit keeps the bare pointer to this object for every request under the scheme, so the
    // AppWindow must stay alive as long as the context can ask.
    webkit_web_context_register_uri_scheme(
        web, kScheme,
        [](WebKitURISchemeRequest* request, gpointer self) { static_cast<AppWindow*>(self)->scheme_.handle(request); },
        this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
    // Makes pages under the scheme count as a secure context, which some web interfaces require.
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Injected at document start, so what it defines is there before the page's own scripts run.
    // Only the top frame gets it; embedded frames do not.
    WebKitUserScript* script =
        webkit_user_script_new(core_.pageScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    // Audio starts without a gesture: the page's audio graph is created at start-up.
    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    // These three properties can be set only while the view is being constructed. The view takes
    // its own references, so ours are dropped right after.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web, "user-content-manager", content,
                                         "website-policies", policies, nullptr));
    g_object_unref(policies);
    g_object_unref(content);
    g_object_unref(web);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // The mere presence of the variable counts: LYROVA_DEVTOOLS=0 turns the tools on as well.
    webkit_settings_set_enable_developer_extras(settings, g_getenv("LYROVA_DEVTOOLS") != nullptr);
    if (!hasGpuRenderNode()) webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    const auto& bg = record.backgroundColor;
    // GdkRGBA wants channels from 0 to 1, so a stored 51 becomes 0.2.
    GdkRGBA background{bg[0] / 255.0, bg[1] / 255.0, bg[2] / 255.0, bg[3] / 255.0};
    webkit_web_view_set_background_color(view_, &background);

    // Keeps the view on the program's own pages: requests for a new window are dropped, and so is
    // any navigation outside kOrigin. Returning TRUE says the decision has been made; FALSE leaves
    // it to WebKit, which goes ahead.
    g_signal_connect(view_, "decide-policy", G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                                             WebKitPolicyDecisionType type, gpointer) -> gboolean {
                         if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
                             webkit_policy_decision_ignore(decision);
                             return TRUE;
                         }
                         if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
                             auto* action = webkit_navigation_policy_decision_get_navigation_action(
                                 WEBKIT_NAVIGATION_POLICY_DECISION(decision));
                             std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
                             // The slash is part of the test because a bare prefix would also
                             // match a longer host name that merely begins with the origin's text.
                             if (!(uri.starts_with(std::string(kOrigin) + "/") || uri == kOrigin)) {
                                 std::fprintf(stderr, "lyrova: refused navigation to %s\n", uri.c_str());
                                 webkit_policy_decision_ignore(decision);
                                 return TRUE;
                             }
                         }
                         return FALSE;
                     }),
                     nullptr);
    g_signal_connect(view_, "create", G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* {
                         return nullptr;  // no other windows
                     }),
                     nullptr);
    g_signal_connect(view_, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
                         auto* app = static_cast<AppWindow*>(self);
                         std::fprintf(stderr, "lyrova: the web process ended (%s)\n",
                                      reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory");
                         // Only the first failure reloads the page. A page that brings its process
                         // down each time would otherwise reload without end.
                         if (app->reloads_++ == 0) webkit_web_view_reload(view);
                     }),
                     this);
    // The plus sign turns the lambda into a plain function pointer for G_CALLBACK. Such a lambda
    // can't capture, so the object comes in as the last argument.
    g_signal_connect(view_, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer self) -> gboolean {
                         return static_cast<AppWindow*>(self)->onButtonPress(e);
                     }),
                     this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventMotion* e, gpointer self) -> gboolean {
                         return static_cast<AppWindow*>(self)->onMotion(e);
                     }),
                     this);
    // A press and release without enough motion was a click, so the pending move is dropped. FALSE
    // lets the page see the release.
    g_signal_connect(view_, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton*, gpointer self) -> gboolean {
                         static_cast<AppWindow*>(self)->dragPending_ = false;
                         return FALSE;
                     }),
                     this);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, record.title.c_str());
    gtk_window_set_default_size(window_, int(record.width), int(record.height));
    gtk_window_set_resizable(window_, record.resizable);
    gtk_window_set_decorated(window_, record.decorations);
    GtkCssProvider* css = gtk_css_provider_new();
    char cssText[96];
    // Gives the window the same colour as the view, without the alpha, for moments when the page
    // has not been painted yet.
    std::snprintf(cssText, sizeof cssText, "window { background-color: #%02x%02x%02x; }", bg[0], bg[1], bg[2]);
    gtk_css_provider_load_from_data(css, cssText, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_)), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    const WindowIcon& icon = context.windowIcon;
    // The pixbuf doesn't copy the pixels and is given no function to free them, so icon.rgba must
    // stay valid while the icon is in use. Rows are packed at 4 bytes a pixel: an icon 32 wide has
    // rows of 128 bytes.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width),
                                                 int(icon.height), int(icon.width * 4), nullptr, nullptr);
    gtk_window_set_icon(window_, pixbuf);
    g_object_unref(pixbuf);
    if (record.maximized) gtk_window_maximize(window_);

    // Listeners for "main" and those for any target get the event. FALSE lets GTK go on with its
    // own focus handling.
    g_signal_connect(window_, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<AppWindow*>(self)->core_.events().emit(kWindowFocusEvent, nullptr, "main");
                         return FALSE;
                     }),
                     this);
    g_signal_connect(window_, "focus-out-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                         static_cast<AppWindow*>(self)->core_.events().emit(kWindowBlurEvent, nullptr, "main");
                         return FALSE;
                     }),
                     this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* app = static_cast<AppWindow*>(self);
                         // The view goes down with the window, so both pointers are cleared for
                         // the port callbacks that still read them. Quitting the main loop then
                         // lets runProgram return.
                         app->view_ = nullptr;
                         app->window_ = nullptr;
                         gtk_main_quit();
                     }),
                     this);

    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    // Motion must be reported with no button held too, or the resize cursor would not appear on
    // hover.
    gtk_widget_add_events(GTK_WIDGET(view_), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    std::string start = std::string(kOrigin) + "/" + record.url;
    // Comes after the signals are connected, so the first navigation passes through the policy
    // handler too.
    webkit_web_view_load_uri(view_, start.c_str());
    gtk_widget_show_all(GTK_WIDGET(window_));
    if (record.focus) gtk_window_present(window_);
}

}  // namespace

namespace {

// The songs' server: the web view's media player streams only from network addresses, never
// from the program's own scheme. It answers song addresses on the loopback address and
// nothing else; a page of another site that reaches the port under its own name gets nothing.
void startMediaServer(MediaFiles& media) {
    // Shared because the guard is built before the port is known. The text is filled in after bind
    // and before the polling thread starts, so the thread reads a finished value without a lock.
    auto expectedHost = std::make_shared<std::string>();
    http::LoopbackServer::Guard guard = [expectedHost](const http::HttpRequest& req) -> std::optional<http::HttpResponse> {
        // The host must match exactly, port included: a request that calls the machine "localhost"
        // gets 403 even on the right port.
        if (asciiLower(req.header("host")) != *expectedHost) return http::HttpResponse::text(403, "wrong host");
        std::string origin = req.header("origin");
        // A request without an Origin header passes this test and is judged by the rest; one that
        // names another origin is refused.
        if (!origin.empty() && origin != kOrigin) return http::HttpResponse::text(403, "wrong origin");
        if (req.method != "GET" && req.method != "HEAD") return http::HttpResponse::text(405, "method not allowed");
        if (!req.path().starts_with(kMediaPrefix)) return http::HttpResponse::text(404, "not found");
        // An empty result lets the request go on to the handler below.
        return std::nullopt;
    };
    // Lives as long as the process: the polling thread never ends.
    auto* server = new http::LoopbackServer(guard, [&media](const http::HttpRequest& req) {
        http::HttpResponse r = media.answer(req);
        // The page reads a song by its address too (the transposition engine decodes it).
        if (req.header("origin") == kOrigin) r.headers.push_back({"Access-Control-Allow-Origin", kOrigin});
        return r;
    });
    try {
        // Port 0 asks the system for any free port, and bind returns the one it got.
        int port = server->bind(0);
        *expectedHost = "127.0.0.1:" + std::to_string(port);
        // Set before the page is loaded, because runProgram starts this server ahead of open().
        media.setOrigin("http://" + *expectedHost);
        std::thread([server] { server->run(); }).detach();
    } catch (const std::exception& e) {
        // Songs then go over the channel, slower to start but heard all the same.
        std::fprintf(stderr, "lyrova: the songs' server could not start: %s\n", e.what());
        // No thread is running on this path, so nothing else uses the server.
        delete server;
    }
}

}  // namespace

int runProgram(int argc, char** argv, const docs::DocumentTable& documents) {
    // Declared outside the two callbacks because the first creates it and the second uses it.
    std::unique_ptr<AppWindow> app;
    return startApplication(
        documents,
        [&] {
            // Built without touching GTK widgets, since gtk_init_check comes only in the second
            // callback.
            app = std::make_unique<AppWindow>();
            app->core().registerServices();
        },
        [&](ApplicationContext& context) {
            // Unlike gtk_init, which ends the process when there is no display, this returns
            // false, so the failure can be thrown as an ordinary error.
            if (!gtk_init_check(&argc, &argv)) throw std::runtime_error("cannot open a display (is DISPLAY set?)");
            app->core().attach(std::move(context));
            startMediaServer(app->core().media());
            app->open();
            // Blocks until the window's destroy handler quits the loop.
            gtk_main();
            return 0;
        });
}

}  // namespace lyrova::gtk
