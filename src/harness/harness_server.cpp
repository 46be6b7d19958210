#include "harness/harness_server.hpp"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <random>
#include <cstring>

#include "core/host.hpp"
#include "core/loopback_http.hpp"

namespace lyrova::docs {
extern const DocumentTable kAppDocuments;
}

namespace lyrova::harness {

using http::HttpRequest;
using http::HttpResponse;
using http::LoopbackServer;

namespace {

using nlohmann::json;

// Everything the page asked of dialogs and the window, for the tests to read; the newest
// entries only, so a long session cannot grow it without bound.
class CallLog {
public:
    static constexpr std::size_t kMaxEntries = 10000;
    void add(json entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        // Adding entry 10001 drops the oldest one, so the log stays in order and at its limit.
        if (entries_.size() > kMaxEntries) entries_.pop_front();
    }
    // Copies the entries under the lock, so the caller can serialize them while other threads go
    // on adding.
    json all() const {
        std::lock_guard lock(mutex_);
        json out = json::array();
        for (const auto& e : entries_) out.push_back(e);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::deque<json> entries_;
};

// Dialog answers scripted by the tests, taken first in, first out.
class ScriptedDialogs final : public DialogPort {
public:
    explicit ScriptedDialogs(CallLog& log) : log_(log) {}
    // Appends to what is still queued, so answers pushed in several requests are used in the order
    // they were sent.
    void push(const json& answers) {
        std::lock_guard lock(mutex_);
        for (const auto& a : answers) answers_.push_back(a);
    }
    void show(const DialogRequest& request, std::function<void(json)> done) override {
        // Null is the cancelled answer of a file dialog and also what a message box gets; Ask and
        // Confirm replace it with false below when nothing is queued.
        json answer = nullptr;
        // A message box only needs closing; it takes no scripted answer.
        if (request.type != DialogRequest::Type::Message) {
            std::lock_guard lock(mutex_);
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            } else if (request.type == DialogRequest::Type::Ask || request.type == DialogRequest::Type::Confirm) {
                answer = false;  // an empty queue answers as if cancelled
            }
        }
        json entry = request.toJson();
        entry["service"] = "dialog";
        entry["answer"] = answer;
        log_.add(std::move(entry));
        // Runs on the calling thread before show returns, with the queue's lock already released,
        // so a callback that opens another dialog does not deadlock. The entry is logged first, so
        // a test that sees the answer also finds it in the log.
        done(answer);
    }

private:
    CallLog& log_;
    std::mutex mutex_;
    std::deque<json> answers_;
};

// Keeps just enough window state for queries to agree with earlier commands: after "minimize",
// "is_minimized" is true until "set_focus" clears it. Unknown names give an empty optional, as the
// GTK window does, yet are logged all the same.
class LoggedWindow final : public WindowPort {
public:
    explicit LoggedWindow(CallLog& log) : log_(log) {}
    std::optional<json> act(const std::string& command, const std::string& label) override {
        log_.add({{"service", "window"}, {"command", command}, {"label", label}});
        std::lock_guard lock(mutex_);
        if (command == "minimize") minimized_ = true;
        else if (command == "maximize") maximized_ = true;
        else if (command == "unmaximize") maximized_ = false;
        else if (command == "toggle_maximize" || command == "internal_toggle_maximize") maximized_ = !maximized_;
        else if (command == "set_focus") minimized_ = false, focused_ = true;
        else if (command == "is_maximized") return maximized_;
        else if (command == "is_minimized") return minimized_;
        else if (command == "is_focused") return focused_;
        else if (command == "is_visible") return true;
        else if (command == "is_decorated") return false;
        else if (command == "title") return "lyrovane";
        else if (command == "close" || command == "start_dragging" || command == "center") {
        } else
            return std::nullopt;
        return json(nullptr);
    }

private:
    CallLog& log_;
    std::mutex mutex_;
    // The pretend window starts maximized, so the first toggle restores it.
    bool maximized_ = true, minimized_ = false, focused_ = true;
};

class LoggedOpener final : public ExternalOpener {
public:
    explicit LoggedOpener(CallLog& log) : log_(log) {}
    void open(const std::string& address) override { log_.add({{"service", "opener"}, {"address", address}}); }

private:
    CallLog& log_;
};

// Events wait here until a page's event stream takes them.
class StreamedEvents final : public EventSink {
public:
    void deliver(std::uint64_t handler, const json& event) override {
        {
            std::lock_guard lock(mutex_);
            // One JSON object per line: dump escapes line breaks inside strings, so the added
            // newline is a reliable separator.
            queue_.push_back(json{{"handler", handler}, {"event", event}}.dump() + "\n");
            // Without a reader the queue would grow with every event; past 10000 lines the oldest
            // is lost.
            if (queue_.size() > 10000) queue_.pop_front();
        }
        ready_.notify_all();
    }
    // Waits a little for the next line; nothing when none came.
    std::optional<std::string> next(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        // The predicate covers wake-ups without an event and a line already taken by another
        // stream. Lines are removed when read, so two open streams share the events between them
        // and neither sees all.
        if (!ready_.wait_for(lock, wait, [&] { return !queue_.empty(); })) return std::nullopt;
        std::string line = std::move(queue_.front());
        queue_.pop_front();
        return line;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> queue_;
};

std::string randomNonce() {
    std::random_device rd;
    std::string out;
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The array's size counts its terminating zero, so one is taken off to pick among the 62
    // characters alone.
    for (int i = 0; i < 22; ++i) out.push_back(kChars[rd() % (sizeof kChars - 1)]);
    return out;
}

// The page-start script goes first in the head, before any of the page's own scripts.
std::string injectScript(std::string html, const std::string& script, const std::string& nonce) {
    std::string tag = "<script nonce=\"" + nonce + "\">" + script + "</script>";
    // Tags may be written in any case, so the search runs on a lowered copy. ASCII lowering keeps
    // the length, which makes positions found there valid in the original.
    std::string lower = asciiLower(html);
    auto head = lower.find("<head");
    if (head != std::string::npos) {
        auto close = lower.find('>', head);
        if (close != std::string::npos) return html.insert(close + 1, tag);
    }
    // Without a head tag the script goes after the doctype, since anything put before it would
    // switch the browser to quirks mode. With neither, it goes in front of everything.
    auto doctype = lower.find("<!doctype");
    if (doctype != std::string::npos) {
        auto close = lower.find('>', doctype);
        if (close != std::string::npos) return html.insert(close + 1, tag);
    }
    return tag + html;
}

// Adds the nonce right after 'self' in the script rule, so "script-src 'self'" becomes "script-src
// 'self' 'nonce-abc'" for the nonce abc. A policy without that exact text is returned unchanged,
// and the injected inline script is then not allowed by it.
std::string withNonce(std::string_view policy, const std::string& nonce) {
    std::string p(policy);
    auto at = p.find("script-src 'self'");
    if (at != std::string::npos) p.insert(at + std::string_view("script-src 'self'").size(), " 'nonce-" + nonce + "'");
    return p;
}

}  // namespace

// Reads the arguments as name and value pairs. An unknown name, a missing value or a bad one
// prints the usage line and gives an empty optional; a repeated option keeps its last value.
std::optional<HarnessOptions> parseArguments(int argc, char** argv) {
    HarnessOptions o;
    bool havePort = false, haveToken = false;
    auto usage = [] {
        std::fprintf(stderr,
                     "usage: lyrova-harness --port N --token T [--os-type linux|android|ios] [--home DIR] [--locale TAG]\n");
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--port") {
            try {
                std::size_t used = 0;
                o.port = std::stoi(value, &used);
                // stoi stops at the first character that is not a digit, so for "80x" it returns
                // 80 with used at 2 of 3 characters; comparing the two refuses it. Text without a
                // number, or one too large, throws and lands in the catch.
                if (used != value.size() || o.port < 0 || o.port > 65535) return usage();
            } catch (...) {
                return usage();
            }
            havePort = true;
        } else if (arg == "--token") {
            if (value.empty()) return usage();
            o.token = value;
            haveToken = true;
        } else if (arg == "--os-type") {
            o.osType = value;
        } else if (arg == "--home") {
            // Only an absolute path is accepted, so the home folder does not depend on where the
            // harness was started.
            if (value.empty() || value.front() != '/') return usage();
            o.home = value;
        } else if (arg == "--locale") {
            o.locale = value;
        } else {
            return usage();
        }
    }
    if (!havePort || !haveToken) return usage();
    return o;
}

int runHarness(const HarnessOptions& options) {
    CallLog log;
    ScriptedDialogs dialogs(log);
    LoggedWindow window(log);
    LoggedOpener opener(log);
    StreamedEvents events;

    HostOptions hostOptions;
    hostOptions.os.osType = options.osType;
    // Other values, such as linux, leave the platform at its default.
    if (options.osType == "android" || options.osType == "ios") hostOptions.os.platform = options.osType;
    if (options.locale) hostOptions.os.locale = *options.locale;
    hostOptions.home = options.home;
    HostCore core({dialogs, window, events, opener}, hostOptions);

    return startApplication(
        docs::kAppDocuments, [&] { core.registerServices(); },
        [&](ApplicationContext& context) {
            core.attach(std::move(context));
            const std::string script = core.pageScript(options.token, true);
            // The guard and handler capture this by reference, so they see the port that bind
            // returns below, not the one asked for.
            int port = options.port;
            std::string ownOrigin, localhostOrigin;  // filled once the port is known

            // Before any body byte is read: the Host must be the loopback address (a page of another
            // site reaching this port through its own name gets nothing, the token least of all),
            // the channel and the test routes need the token, and the test routes a page of this
            // origin or no page at all.
            LoopbackServer::Guard guard = [&](const HttpRequest& req) -> std::optional<HttpResponse> {
                // Host names ignore case, so the header is lowered before comparing. The port must
                // be there too: with port 8123, "LOCALHOST:8123" passes and a bare "localhost"
                // does not.
                std::string host = asciiLower(req.header("host"));
                if (host != "127.0.0.1:" + std::to_string(port) && host != "localhost:" + std::to_string(port))
                    return HttpResponse::text(403, "the harness answers only requests for its loopback address");
                std::string path = req.path();
                bool channel = path.starts_with(kIpcPrefix), tests = path.starts_with("/__harness__/");
                if ((channel || tests) && req.header(kTokenHeader) != options.token)
                    return HttpResponse::text(403, "missing or wrong harness token");
                std::string origin = req.header("origin");
                if (tests && !origin.empty() && origin != ownOrigin && origin != localhostOrigin)
                    return HttpResponse::text(403, "the harness routes answer only pages of the harness's own origin");
                // Channel calls and the two test routes that change something must be POST, and
                // everything else must be GET. The handler can therefore go by path alone.
                bool post = channel || path == "/__harness__/dialog-answers" || path == "/__harness__/emit";
                if (req.method != (post ? "POST" : "GET")) return HttpResponse::text(405, "method not allowed");
                return std::nullopt;
            };

            // Inside this callback the name json now means this helper, so the JSON type has to be
            // written in full as nlohmann::json below.
            auto json = [](int status, std::string body, const char* type = "application/json") {
                HttpResponse r = HttpResponse::text(status, std::move(body));
                r.contentType = type;
                return r;
            };

            LoopbackServer::Handler handler = [&](const HttpRequest& req) -> HttpResponse {
                std::string target = req.path();
                if (target.starts_with(kIpcPrefix)) {
                    auto decoded = decodeCall(std::string_view(target).substr(std::strlen(kIpcPrefix)),
                                              req.header("content-type"), req.body, req.headers);
                    if (!decoded.call) return HttpResponse::text(400, decoded.error);
                    Call call = std::move(*decoded.call);
                    std::string origin = req.header("origin");
                    // A request without an Origin header keeps the origin that decodeCall set; one
                    // from another origin is marked foreign with its address.
                    if (!origin.empty() && origin != ownOrigin && origin != localhostOrigin) call.origin = {false, origin};
                    // The core answers through a callback but the handler must return a response,
                    // so it waits on the future. An invoke that never answers would hold this
                    // request open.
                    std::promise<Answer> promise;
                    auto future = promise.get_future();
                    core.invoke(std::move(call), [&promise](Answer a) { promise.set_value(std::move(a)); });
                    Answer answer = future.get();
                    return json(answer.status, answer.wireBody(), std::string(answer.contentType()).c_str());
                }
                if (target == "/__harness__/dialog-answers") {
                    nlohmann::json answers = parseJsonBounded(req.body);
                    if (!answers.is_array())
                        return HttpResponse::text(400, "expected a JSON array of answers, nested at most " +
                                                           std::to_string(kMaxJsonDepth) + " levels deep");
                    dialogs.push(answers);
                    return json(200, "null");
                }
                if (target == "/__harness__/log") return json(200, log.all().dump());
                if (target == "/__harness__/emit") {
                    nlohmann::json body = parseJsonBounded(req.body);
                    if (!body.is_object() || !body.contains("event") || !body["event"].is_string())
                        return HttpResponse::text(400, "expected {\"event\": name, \"payload\": value}, nested at most " +
                                                           std::to_string(kMaxJsonDepth) + " levels deep");
                    // The payload and label are optional: a missing payload is sent as null and a
                    // missing label as an empty string.
                    core.events().emit(body["event"].get<std::string>(), body.value("payload", nlohmann::json(nullptr)),
                                       body.value("label", std::string()));
                    return json(200, "null");
                }
                if (target == "/__harness__/events") {
                    HttpResponse r;
                    r.contentType = "application/x-ndjson";
                    r.headers.push_back({"Cache-Control", "no-store"});
                    // This runs once the response has been returned, so it must use only objects
                    // that outlive the handler, as events does, and never req or other locals.
                    r.stream = [&](const std::function<bool(std::string_view)>& write, const std::function<bool()>& gone) {
                        while (!gone()) {
                            // The short wait bounds how long an idle stream goes without checking
                            // gone: a closed connection is noticed within about 250 ms even when
                            // no event arrives.
                            if (auto line = events.next(std::chrono::milliseconds(250)))
                                if (!write(*line)) return;
                        }
                    };
                    return r;
                }
                // Catches mistyped test routes here, so they are not looked up as documents.
                if (target.starts_with("/__harness__/")) return HttpResponse::text(404, "no such harness route");
                if (target.starts_with(kMediaPrefix)) return core.media().answer(req);
                auto result = core.document(target);
                if (!result.answer) return HttpResponse::text(404, result.error);
                auto& doc = *result.answer;
                HttpResponse r;
                r.contentType = doc.mediaType;
                r.headers.push_back({"Cache-Control", "no-store"});
                if (doc.isHtml) {
                    // Each HTML answer gets a fresh nonce, and the header and the script tag must
                    // carry the same one or the browser blocks the page-start script.
                    std::string nonce = randomNonce();
                    r.headers.push_back({"Content-Security-Policy", withNonce(docs::documentSecurityPolicy(), nonce)});
                    r.body = injectScript(std::move(doc.body), script, nonce);
                } else {
                    r.body = std::move(doc.body);
                }
                return r;
            };

            LoopbackServer server(guard, handler);
            // Binding comes before run because the port is settled only here. Both origins must be
            // filled in before the first request, or the harness's own pages would be taken for
            // foreign ones.
            port = server.bind(port);
            ownOrigin = "http://127.0.0.1:" + std::to_string(port);
            // Songs come from this server's own origin.
            core.media().setOrigin("");
            localhostOrigin = "http://localhost:" + std::to_string(port);
            std::printf("listening on %s/\n", ownOrigin.c_str());
            // Output to a pipe is buffered, and run does not return while serving, so without the
            // flush a test runner waiting for this line would not see it.
            std::fflush(stdout);
            server.run();
            return 0;
        });
}

}  // namespace lyrova::harness
