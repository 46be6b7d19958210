/*
 * Answers requests on the private scheme and carries host events into the page. A POST under the
 * channel prefix is decoded into a call, stamped with the web view and page it came from, and
 * given to the core; other requests are looked up as documents. The core's answer may arrive
 * later, so the request is kept alive and finished on the GTK main thread. Events take the same
 * thread and reach the page as a small script.
 */
#include "gtk/scheme_handler.hpp"

#include <cstring>
#include <memory>

#include "gtk/main_thread.hpp"

namespace lyrova::gtk {

namespace {

using nlohmann::json;

void finish(WebKitURISchemeRequest* request, int status, const std::string& type, const std::string& body,
            const char* policy = nullptr) {
    // Copies the body, so the caller's string may go away while WebKit is still reading the
    // stream.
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
    // The response takes ownership of the headers, so unlike the three objects released below they
    // must not be freed here.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

void SchemeHandler::handle(WebKitURISchemeRequest* request) {
    std::string uri = webkit_uri_scheme_request_get_uri(request);
    std::string target = uri.starts_with(kOrigin) ? uri.substr(std::strlen(kOrigin)) : "/";
    // Lookups go by path alone: "/a.html?x=1#t" becomes "/a.html". With neither sign present,
    // find_first_of gives npos and the whole target stays.
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty()) target = "/";
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    if (method && std::strcmp(method, "POST") == 0 && target.starts_with(kIpcPrefix)) return answerCall(request, target);

    auto result = core_.document(target);
    if (!result.answer) return finish(request, 404, "text/plain", result.error);
    const auto& doc = *result.answer;
    std::string policy = docs::documentSecurityPolicy(core_.media().origin());
    // Only HTML carries the security policy, which is built with the media origin. The policy
    // string must outlive this call, as finish gets a bare pointer to it.
    finish(request, 200, doc.mediaType, doc.body, doc.isHtml ? policy.c_str() : nullptr);
}

void SchemeHandler::answerCall(WebKitURISchemeRequest* request, std::string target) {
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
    call.windowLabel = call.webviewLabel = caller && caller == view_() ? "main" : "unknown";
    // The slash in the prefix test keeps out a longer host name that merely begins the same way. A
    // page from elsewhere, or one without an address, marks the call as foreign.
    if (!(page == kOrigin || page.starts_with(std::string(kOrigin) + "/"))) call.origin = {false, page};

    // The callback may run after handle has returned, so this reference keeps the request alive
    // until the main-thread task has finished it and releases it.
    g_object_ref(request);
    core_.invoke(std::move(call), [request](Answer answer) {
        // std::function needs a copyable closure; the shared pointer lets it carry the answer
        // without copying the body.
        auto shared = std::make_shared<Answer>(std::move(answer));
        onMain([request, shared] {
            finish(request, shared->status, std::string(shared->contentType()), shared->wireBody());
            g_object_unref(request);
        });
    });
}

void PageEvents::deliver(std::uint64_t handler, const json& event) {
    // Dumping with ASCII output escapes all other characters, including line separators that older
    // script engines reject in string literals, and invalid UTF-8 is replaced instead of throwing.
    // The leading test makes the script do nothing in a page that lacks the bridge object.
    std::string script = "window.__LYROVA__ && window.__LYROVA__.runCallback(" + std::to_string(handler) + ", " +
                         event.dump(-1, ' ', true, json::error_handler_t::replace) + ");";
    onMain([this, script] {
        // The view is looked up when the task runs, not when it is posted, so an event that
        // outlives the window is dropped.
        if (WebKitWebView* view = view_())
            webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    });
}

}  // namespace lyrova::gtk
