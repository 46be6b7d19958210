#pragma once
// The page's side of the host: the private scheme serves the documents and answers channel
// calls; host events reach the page's callbacks through script.
#include <webkit2/webkit2.h>

#include <functional>

#include "core/host.hpp"

namespace lyrova::gtk {

inline constexpr const char* kScheme = "lyrova";
inline constexpr const char* kOrigin = "lyrova://localhost";

class SchemeHandler {
public:
    // view: the program's web view; calls from any other view are answered as from "unknown".
    SchemeHandler(HostCore& core, std::function<WebKitWebView*()> view) : core_(core), view_(std::move(view)) {}
    void handle(WebKitURISchemeRequest* request);

private:
    void answerCall(WebKitURISchemeRequest* request, std::string target);

    HostCore& core_;
    std::function<WebKitWebView*()> view_;
};

class PageEvents final : public EventSink {
public:
    explicit PageEvents(std::function<WebKitWebView*()> view) : view_(std::move(view)) {}
    void deliver(std::uint64_t handler, const nlohmann::json& event) override;

private:
    std::function<WebKitWebView*()> view_;
};

}  // namespace lyrova::gtk
