/*
 * Shows native file choosers and message boxes without a nested main loop, and reports each result
 * through a callback. GtkDialogs::show builds the dialog and hands the callback to a
 * heap-allocated PendingAnswer tied to the dialog's "response" signal, then returns while the
 * dialog is still open. The response handler answers first and destroys the dialog second;
 * destroying drops the signal connection, whose destroy notify frees the PendingAnswer. File
 * choosers answer with a path or null, message boxes with true or false.
 */
#include "gtk/dialogs.hpp"

#include <sys/stat.h>

#include <cctype>

namespace lyrova::gtk {

namespace {

using nlohmann::json;

// The page's callback, owned by the dialog's signal connection: freed by its destroy notify,
// answered once, and answered as cancelled when the dialog goes without a response.
struct PendingAnswer {
    std::function<void(json)> done;
    json whenDestroyed;

    void answer(json value) {
        // Emptying the member before the call is what makes the answer single: the later call from
        // release, or one made while the callback runs, finds no function and does nothing.
        if (auto d = std::exchange(done, nullptr)) d(std::move(value));
    }
    static void release(gpointer data, GClosure*) {
        auto* self = static_cast<PendingAnswer*>(data);
        // After a normal response this does nothing. When the dialog is destroyed without one, for
        // example together with its parent, the page still gets its cancelled answer instead of
        // waiting forever.
        self->answer(self->whenDestroyed);
        delete self;
    }
};

// Follows symbolic links, so a link to a folder counts. An empty, missing or unreadable path is
// simply not a folder.
bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens in the default path's folder (or the home folder), never on the empty "Recent" view.
void placeChooser(GtkFileChooser* chooser, const DialogRequest& r, const std::string& home) {
    const std::string& path = r.defaultPath;
    bool save = r.type == DialogRequest::Type::Save;
    auto slash = path.rfind('/');
    // A path that is itself a folder is used whole; otherwise the part before the last slash is
    // tried. "/music/a.mp3" gives "/music", while "a.mp3" and "/a.mp3" give an empty string and so
    // fall through to the home folder.
    std::string folder = isFolder(path) ? path : slash != std::string::npos && slash > 0 ? path.substr(0, slash) : "";
    if (!isFolder(folder)) folder = home;
    if (isFolder(folder)) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
    // Only a save dialog takes a suggested name: "/music/a.mp3" suggests "a.mp3". An existing
    // folder suggests none, as its last part is not a file name.
    if (save && !path.empty() && !isFolder(path))
        gtk_file_chooser_set_current_name(chooser, slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1);
}

// Passes ownership of pending to the connection, so callers must not delete it or use it after the
// dialog is destroyed.
void connectResponse(GtkWidget* dialog, PendingAnswer* pending, GCallback callback) {
    g_signal_connect_data(dialog, "response", callback, pending, &PendingAnswer::release, GConnectFlags(0));
}

}  // namespace

std::string extensionPattern(const std::string& ext) {
    std::string p = "*.";
    // The unsigned type matters: the cctype functions are undefined for negative values, which
    // bytes above 127 would be as plain char.
    for (unsigned char c : ext) {
        if (std::isalpha(c)) {
            p += '[';
            p += static_cast<char>(std::tolower(c));
            p += static_cast<char>(std::toupper(c));
            p += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            // Inside brackets a glob sign stands for itself, so "a*" becomes "*.[aA][*]" and does
            // not match every name that starts with an a.
            p += '[';
            p += static_cast<char>(c);
            p += ']';
        } else {
            p += static_cast<char>(c);
        }
    }
    return p;
}

void GtkDialogs::show(const DialogRequest& r, std::function<void(json)> done) {
    GtkWindow* parent = parent_();
    if (r.type == DialogRequest::Type::Open || r.type == DialogRequest::Type::Save) {
        bool save = r.type == DialogRequest::Type::Save;
        GtkFileChooserAction action = save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                           : (r.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
        GtkWidget* dialog = gtk_file_chooser_dialog_new(r.title.c_str(), parent, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_select_multiple(chooser, r.multiple && !save);
        if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        placeChooser(chooser, r, home_());
        for (const auto& f : r.filters) {
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, f.name.c_str());
            for (const auto& ext : f.extensions) gtk_file_filter_add_pattern(filter, extensionPattern(ext).c_str());
            // The chooser takes over the filter's floating reference, so nothing is released here.
            gtk_file_chooser_add_filter(chooser, filter);
        }
        connectResponse(dialog, new PendingAnswer{std::move(done), nullptr},
                        G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                            // Stays null for Cancel, Escape or the window's close button, which
                            // the page reads as no choice.
                            json answer = nullptr;
                            if (response == GTK_RESPONSE_ACCEPT)
                                if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d))) {
                                    answer = name;  // bytes; the dialog service makes them text
                                    g_free(name);
                                }
                            static_cast<PendingAnswer*>(data)->answer(std::move(answer));
                            gtk_widget_destroy(GTK_WIDGET(d));
                        }));
        gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
        gtk_widget_show(dialog);
        return;
    }
    // An explicit kind wins over the request type, so a question of kind "warning" shows the
    // warning icon. Without one, a plain message is shown as information, and Ask and Confirm as
    // questions.
    GtkMessageType type = r.kind == "warning" ? GTK_MESSAGE_WARNING
                          : r.kind == "error" ? GTK_MESSAGE_ERROR
                          : r.type == DialogRequest::Type::Message ? GTK_MESSAGE_INFO
                                                                   : GTK_MESSAGE_QUESTION;
    // The text goes through "%s" because the argument is a printf format; a percent sign in the
    // message would otherwise be read as a directive.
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
    // Yes and OK answer true. No, Cancel and closing the window have other response codes and
    // answer false, the same value used when the dialog is destroyed unanswered.
    connectResponse(dialog, new PendingAnswer{std::move(done), false}, G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                        static_cast<PendingAnswer*>(data)->answer(response == GTK_RESPONSE_YES || response == GTK_RESPONSE_OK);
                        gtk_widget_destroy(GTK_WIDGET(d));
                    }));
    gtk_widget_show(dialog);
}

}  // namespace lyrova::gtk
