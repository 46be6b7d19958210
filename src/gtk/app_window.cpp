// The GTK front end: the window, its web view under the private origin, native
// dialogs, window controls and host events, all over the same core as the harness.
#include "gtk/app_window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/host.hpp"

namespace lyrova::gtk {

namespace {

using nlohmann::json;

constexpr const char* kScheme = "lyrova";
constexpr const char* kOrigin = "lyrova://localhost";

// Runs a task on the GTK main thread (at once when already there).
void onMain(std::function<void()> task) {
    auto* boxed = new std::function<void()>(std::move(task));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

class MainThreadExecutor final : public Executor {
public:
    void post(std::function<void()> task) override { onMain(std::move(task)); }
};

// Case-insensitive glob for one extension: "mp3" -> "*.[mM][pP]3".
std::string extensionPattern(const std::string& ext) {
    std::string p = "*.";
    for (unsigned char c : ext) {
        if (std::isalpha(c)) {
            p += '[';
            p += static_cast<char>(std::tolower(c));
            p += static_cast<char>(std::toupper(c));
            p += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            p += '[';
            p += static_cast<char>(c);
            p += ']';
        } else {
            p += static_cast<char>(c);
        }
    }
    return p;
}

class AppWindow;

class GtkDialogs final : public DialogPort {
public:
    explicit GtkDialogs(AppWindow& app) : app_(app) {}
    void show(const DialogRequest& request, std::function<void(json)> done) override;

private:
    AppWindow& app_;
};

class GtkWindowControl final : public WindowPort {
public:
    explicit GtkWindowControl(AppWindow& app) : app_(app) {}
    std::optional<json> act(const std::string& command, const std::string& label) override;

private:
    AppWindow& app_;
};

class PageEvents final : public EventSink {
public:
    explicit PageEvents(AppWindow& app) : app_(app) {}
    void deliver(std::uint64_t handler, const json& event) override;

private:
    AppWindow& app_;
};

class AppWindow {
public:
    AppWindow()
        : dialogs_(*this), control_(*this), events_(*this),
          core_({dialogs_, control_, events_, opener_}, options(ui_)) {}

    HostCore& core() { return core_; }
    GtkWindow* window() const { return window_; }
    WebKitWebView* view() const { return view_; }

    void open();
    void beginPendingDrag() { dragPending_ = true; }

private:
    static HostOptions options(Executor& ui) {
        HostOptions o;
        o.uiExecutor = &ui;
        return o;
    }

    void handleScheme(WebKitURISchemeRequest* request);
    void answerCall(WebKitURISchemeRequest* request, std::string target);
    static void finish(WebKitURISchemeRequest* request, int status, const std::string& type, const std::string& body,
                       const char* policy = nullptr);

    bool onButtonPress(GdkEventButton* event);
    bool onMotion(GdkEventMotion* event);
    std::optional<GdkWindowEdge> edgeAt(double x, double y) const;

    MainThreadExecutor ui_;
    GtkDialogs dialogs_;
    GtkWindowControl control_;
    PageEvents events_;
    XdgOpener opener_;
    HostCore core_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    bool dragPending_ = false;
    double pressX_ = 0, pressY_ = 0;
    int reloads_ = 0;
};

void GtkDialogs::show(const DialogRequest& r, std::function<void(json)> done) {
    GtkWindow* parent = app_.window();
    auto* callback = new std::function<void(json)>(std::move(done));
    if (r.type == DialogRequest::Type::Open || r.type == DialogRequest::Type::Save) {
        bool save = r.type == DialogRequest::Type::Save;
        GtkFileChooserAction action = save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                           : (r.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
        GtkWidget* dialog = gtk_file_chooser_dialog_new(r.title.c_str(), parent, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_select_multiple(chooser, r.multiple && !save);
        if (save) {
            gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
            if (!r.defaultPath.empty()) gtk_file_chooser_set_current_name(chooser, r.defaultPath.c_str());
        }
        for (const auto& f : r.filters) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, f.name.c_str());
            for (const auto& ext : f.extensions) gtk_file_filter_add_pattern(filter, extensionPattern(ext).c_str());
            gtk_file_chooser_add_filter(chooser, filter);
        }
        g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                             auto* cb = static_cast<std::function<void(json)>*>(data);
                             json answer = nullptr;
                             if (response == GTK_RESPONSE_ACCEPT) {
                                 if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                                     answer = name;
                                     g_free(name);
                                 }
                             }
                             gtk_widget_destroy(GTK_WIDGET(d));
                             (*cb)(answer);
                             delete cb;
                         }),
                         callback);
        gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
        gtk_widget_show(dialog);
        return;
    }
    GtkMessageType type = r.kind == "warning" ? GTK_MESSAGE_WARNING
                          : r.kind == "error" ? GTK_MESSAGE_ERROR
                          : r.type == DialogRequest::Type::Message ? GTK_MESSAGE_INFO
                                                                   : GTK_MESSAGE_QUESTION;
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s", r.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), r.title.c_str());
    auto label = [](const std::string& given, const char* fallback) { return given.empty() ? fallback : given.c_str(); };
    if (r.type == DialogRequest::Type::Ask) {
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), label(r.noLabel, "_No"), GTK_RESPONSE_NO, label(r.yesLabel, "_Yes"),
                               GTK_RESPONSE_YES, nullptr);
    } else if (r.type == DialogRequest::Type::Confirm) {
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), label(r.cancelLabel, "_Cancel"), GTK_RESPONSE_CANCEL,
                               label(r.okLabel, "_OK"), GTK_RESPONSE_OK, nullptr);
    } else {
        gtk_dialog_add_button(GTK_DIALOG(dialog), label(r.okLabel, "_OK"), GTK_RESPONSE_OK);
    }
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                         auto* cb = static_cast<std::function<void(json)>*>(data);
                         gtk_widget_destroy(GTK_WIDGET(d));
                         (*cb)(response == GTK_RESPONSE_YES || response == GTK_RESPONSE_OK);
                         delete cb;
                     }),
                     callback);
    gtk_widget_show(dialog);
}

std::optional<json> GtkWindowControl::act(const std::string& command, const std::string&) {
    GtkWindow* w = app_.window();
    if (!w) throw std::runtime_error("the window is gone");
    if (command == "minimize") gtk_window_iconify(w);
    else if (command == "maximize") gtk_window_maximize(w);
    else if (command == "unmaximize") gtk_window_unmaximize(w);
    else if (command == "toggle_maximize" || command == "internal_toggle_maximize") {
        if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
        else gtk_window_maximize(w);
    } else if (command == "close") gtk_window_close(w);
    else if (command == "start_dragging") app_.beginPendingDrag();
    else if (command == "set_focus") gtk_window_present(w);
    else if (command == "center") gtk_window_set_position(w, GTK_WIN_POS_CENTER);
    else if (command == "is_maximized") return bool(gtk_window_is_maximized(w));
    else if (command == "is_focused") return bool(gtk_window_is_active(w));
    else if (command == "is_visible") return bool(gtk_widget_get_visible(GTK_WIDGET(w)));
    else if (command == "is_decorated") return bool(gtk_window_get_decorated(w));
    else if (command == "is_minimized") {
        GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(w));
        return g && (gdk_window_get_state(g) & GDK_WINDOW_STATE_ICONIFIED);
    } else if (command == "title") return std::string(gtk_window_get_title(w) ? gtk_window_get_title(w) : "");
    else return std::nullopt;
    return json(nullptr);
}

void PageEvents::deliver(std::uint64_t handler, const json& event) {
    std::string script = "window.__LYROVA__ && window.__LYROVA__.runCallback(" + std::to_string(handler) + ", " +
                         event.dump(-1, ' ', true, json::error_handler_t::replace) + ");";
    onMain([this, script] {
        if (app_.view())
            webkit_web_view_evaluate_javascript(app_.view(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    });
}

void AppWindow::finish(WebKitURISchemeRequest* request, int status, const std::string& type, const std::string& body,
                       const char* policy) {
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    // This map replaces every header, so the content type goes in too.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    if (policy) soup_message_headers_append(headers, "Content-Security-Policy", policy);
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void AppWindow::handleScheme(WebKitURISchemeRequest* request) {
    std::string uri = webkit_uri_scheme_request_get_uri(request);
    std::string target = uri.starts_with(kOrigin) ? uri.substr(std::strlen(kOrigin)) : "/";
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty()) target = "/";
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    if (method && std::strcmp(method, "POST") == 0 && target.starts_with(kIpcPrefix)) return answerCall(request, target);

    auto result = core_.document(target);
    if (!result.answer) return finish(request, 404, "text/plain", result.error);
    const auto& doc = *result.answer;
    std::string policy(docs::documentSecurityPolicy());
    finish(request, 200, doc.mediaType, doc.body, doc.isHtml ? policy.c_str() : nullptr);
}

void AppWindow::answerCall(WebKitURISchemeRequest* request, std::string target) {
    std::map<std::string, std::string> headers;
    if (SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(request)) {
        soup_message_headers_foreach(
            h,
            [](const char* name, const char* value, gpointer data) {
                (*static_cast<std::map<std::string, std::string>*>(data))[asciiLower(name)] = value;
            },
            &headers);
    }
    std::string body;
    if (GInputStream* stream = webkit_uri_scheme_request_get_http_body(request)) {
        char buffer[65536];
        for (;;) {
            gssize n = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
            if (n <= 0) break;
            body.append(buffer, static_cast<std::size_t>(n));
        }
        g_object_unref(stream);
    }
    std::string type = headers.count("content-type") ? headers["content-type"] : "";
    auto decoded = decodeCall(std::string_view(target).substr(std::strlen(kIpcPrefix)), type, std::move(body), headers);
    if (!decoded.call) return finish(request, 400, "text/plain; charset=utf-8", decoded.error);

    // The caller is known from the web view that asked, never from what the page sent.
    Call call = std::move(*decoded.call);
    WebKitWebView* caller = webkit_uri_scheme_request_get_web_view(request);
    const char* pageUri = caller ? webkit_web_view_get_uri(caller) : nullptr;
    std::string page = pageUri ? pageUri : "";
    call.windowLabel = call.webviewLabel = caller == view_ ? "main" : "unknown";
    if (!(page == kOrigin || page.starts_with(std::string(kOrigin) + "/"))) call.origin = {false, page};

    g_object_ref(request);
    core_.invoke(std::move(call), [request](Answer answer) {
        auto shared = std::make_shared<Answer>(std::move(answer));
        onMain([request, shared] {
            finish(request, shared->status, std::string(shared->contentType()), shared->wireBody());
            g_object_unref(request);
        });
    });
}

std::optional<GdkWindowEdge> AppWindow::edgeAt(double x, double y) const {
    if (gtk_window_is_maximized(window_)) return std::nullopt;
    int w = gtk_widget_get_allocated_width(GTK_WIDGET(view_)), h = gtk_widget_get_allocated_height(GTK_WIDGET(view_));
    constexpr double kBorder = 5;
    bool left = x < kBorder, right = x > w - kBorder, top = y < kBorder, bottom = y > h - kBorder;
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
    dragPending_ = false;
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
        dragPending_ = false;
        gtk_window_begin_move_drag(window_, 1, int(event->x_root), int(event->y_root), event->time);
        return true;
    }
    static const char* names[] = {"nw-resize", "n-resize", "ne-resize", "w-resize", "e-resize",
                                  "sw-resize", "s-resize", "se-resize"};
    if (!(event->state & GDK_BUTTON1_MASK)) {
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
        auto edge = edgeAt(event->x, event->y);
        if (edge) {
            GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdk), names[*edge]);
            gdk_window_set_cursor(gdk, cursor);
            if (cursor) g_object_unref(cursor);
        } else {
            gdk_window_set_cursor(gdk, nullptr);
        }
    }
    return false;
}

void AppWindow::open() {
    const ApplicationContext& context = core_.context();
    const WindowRecord& record = context.config.windows.at(0);

    std::string dataDir = core_.folders().appLocalData + "/webview";
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", dataDir.c_str(), "base-cache-directory", (core_.folders().appCache + "/webview").c_str(),
        nullptr);
    WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_register_uri_scheme(
        web, kScheme,
        [](WebKitURISchemeRequest* request, gpointer self) { static_cast<AppWindow*>(self)->handleScheme(request); },
        this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* script =
        webkit_user_script_new(core_.pageScript().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    // Audio starts without a gesture: the page's audio graph is created at start-up.
    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web, "user-content-manager", content,
                                         "website-policies", policies, nullptr));
    g_object_unref(policies);
    g_object_unref(content);
    g_object_unref(web);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, g_getenv("LYROVA_DEVTOOLS") != nullptr);

    const auto& bg = record.backgroundColor;
    GdkRGBA background{bg[0] / 255.0, bg[1] / 255.0, bg[2] / 255.0, bg[3] / 255.0};
    webkit_web_view_set_background_color(view_, &background);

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
                         if (app->reloads_++ == 0) webkit_web_view_reload(view);
                     }),
                     this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer self) -> gboolean {
                         return static_cast<AppWindow*>(self)->onButtonPress(e);
                     }),
                     this);
    g_signal_connect(view_, "motion-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventMotion* e, gpointer self) -> gboolean {
                         return static_cast<AppWindow*>(self)->onMotion(e);
                     }),
                     this);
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
    std::snprintf(cssText, sizeof cssText, "window { background-color: #%02x%02x%02x; }", bg[0], bg[1], bg[2]);
    gtk_css_provider_load_from_data(css, cssText, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_)), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    const WindowIcon& icon = context.windowIcon;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba, GDK_COLORSPACE_RGB, TRUE, 8, int(icon.width),
                                                 int(icon.height), int(icon.width * 4), nullptr, nullptr);
    gtk_window_set_icon(window_, pixbuf);
    g_object_unref(pixbuf);
    if (record.maximized) gtk_window_maximize(window_);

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
                         app->view_ = nullptr;
                         app->window_ = nullptr;
                         gtk_main_quit();
                     }),
                     this);

    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_add_events(GTK_WIDGET(view_), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    std::string start = std::string(kOrigin) + "/" + record.url;
    webkit_web_view_load_uri(view_, start.c_str());
    gtk_widget_show_all(GTK_WIDGET(window_));
    if (record.focus) gtk_window_present(window_);
}

}  // namespace

int runProgram(int argc, char** argv, const docs::DocumentTable& documents) {
    std::unique_ptr<AppWindow> app;
    return startApplication(
        documents,
        [&] {
            app = std::make_unique<AppWindow>();
            app->core().registerServices();
        },
        [&](ApplicationContext& context) {
            if (!gtk_init_check(&argc, &argv)) throw std::runtime_error("cannot open a display (is DISPLAY set?)");
            app->core().attach(std::move(context));
            app->open();
            gtk_main();
            return 0;
        });
}

}  // namespace lyrova::gtk
