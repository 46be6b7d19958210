#include "harness/harness_server.hpp"

// The default queue of 5 drops connections under a burst of parallel calls.
#define CPPHTTPLIB_LISTEN_BACKLOG 1024
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <random>

#include "core/host.hpp"

namespace lyrova::docs {
extern const DocumentTable kAppDocuments;
}

namespace lyrova::harness {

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
        if (entries_.size() > kMaxEntries) entries_.pop_front();
    }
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
    void push(const json& answers) {
        std::lock_guard lock(mutex_);
        for (const auto& a : answers) answers_.push_back(a);
    }
    void show(const DialogRequest& request, std::function<void(json)> done) override {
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
        done(answer);
    }

private:
    CallLog& log_;
    std::mutex mutex_;
    std::deque<json> answers_;
};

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
            queue_.push_back(json{{"handler", handler}, {"event", event}}.dump() + "\n");
            if (queue_.size() > 10000) queue_.pop_front();
        }
        ready_.notify_all();
    }
    // Waits a little for the next line; nothing when none came.
    std::optional<std::string> next(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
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
    for (int i = 0; i < 22; ++i) out.push_back(kChars[rd() % (sizeof kChars - 1)]);
    return out;
}

// The page-start script goes first in the head, before any of the page's own scripts.
std::string injectScript(std::string html, const std::string& script, const std::string& nonce) {
    std::string tag = "<script nonce=\"" + nonce + "\">" + script + "</script>";
    std::string lower = asciiLower(html);
    auto head = lower.find("<head");
    if (head != std::string::npos) {
        auto close = lower.find('>', head);
        if (close != std::string::npos) return html.insert(close + 1, tag);
    }
    auto doctype = lower.find("<!doctype");
    if (doctype != std::string::npos) {
        auto close = lower.find('>', doctype);
        if (close != std::string::npos) return html.insert(close + 1, tag);
    }
    return tag + html;
}

std::string withNonce(std::string_view policy, const std::string& nonce) {
    std::string p(policy);
    auto at = p.find("script-src 'self'");
    if (at != std::string::npos) p.insert(at + std::string_view("script-src 'self'").size(), " 'nonce-" + nonce + "'");
    return p;
}

}  // namespace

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
    if (options.osType == "android" || options.osType == "ios") hostOptions.os.platform = options.osType;
    if (options.locale) hostOptions.os.locale = *options.locale;
    hostOptions.home = options.home;
    HostCore core({dialogs, window, events, opener}, hostOptions);

    return startApplication(
        docs::kAppDocuments, [&] { core.registerServices(); },
        [&](ApplicationContext& context) {
            core.attach(std::move(context));
            const std::string script = core.pageScript(options.token, true);
            httplib::Server server;
            // A worker per open connection: enough that idle kept-alive or slow clients never
            // hold up the others; stalled reads end after a few seconds. Idle connections stay
            // as long as before: a browser that sends a call just as the harness closes its
            // connection sees a failed fetch.
            server.new_task_queue = [] { return new httplib::ThreadPool(256); };
            server.set_tcp_nodelay(true);  // small answers must not wait for delayed acknowledgements
            server.set_keep_alive_max_count(100000);
            server.set_keep_alive_timeout(5);
            server.set_read_timeout(5, 0);
            server.set_write_timeout(5, 0);
            int port = options.port;
            std::string ownOrigin;  // filled once the port is known

            auto tokenOk = [&](const httplib::Request& req) {
                return req.get_header_value(kTokenHeader) == options.token;
            };
            auto refuse = [](httplib::Response& res) {
                res.status = 403;
                res.set_content("missing or wrong harness token", "text/plain");
            };

            server.Post(R"(/__ipc__/.*)", [&](const httplib::Request& req, httplib::Response& res) {
                if (!tokenOk(req)) return refuse(res);
                std::string target = req.target.substr(0, req.target.find('?'));
                std::map<std::string, std::string> headers;
                for (const auto& [name, value] : req.headers) headers[asciiLower(name)] = value;
                auto decoded = decodeCall(std::string_view(target).substr(std::strlen(kIpcPrefix)),
                                          req.get_header_value("Content-Type"), req.body, std::move(headers));
                if (!decoded.call) {
                    res.status = 400;
                    res.set_content(decoded.error, "text/plain; charset=utf-8");
                    return;
                }
                Call call = std::move(*decoded.call);
                std::string origin = req.get_header_value("Origin");
                if (!origin.empty() && origin != ownOrigin && origin != "http://localhost:" + std::to_string(port))
                    call.origin = {false, origin};
                std::promise<Answer> promise;
                auto future = promise.get_future();
                core.invoke(std::move(call), [&promise](Answer a) { promise.set_value(std::move(a)); });
                Answer answer = future.get();
                res.status = answer.status;
                res.set_content(answer.wireBody(), std::string(answer.contentType()));
            });
            server.Post("/__harness__/dialog-answers", [&](const httplib::Request& req, httplib::Response& res) {
                if (!tokenOk(req)) return refuse(res);
                json answers = parseJsonBounded(req.body);
                if (!answers.is_array()) {
                    res.status = 400;
                    res.set_content("expected a JSON array of answers, nested at most " +
                                        std::to_string(kMaxJsonDepth) + " levels deep", "text/plain");
                    return;
                }
                dialogs.push(answers);
                res.set_content("null", "application/json");
            });
            server.Get("/__harness__/log", [&](const httplib::Request& req, httplib::Response& res) {
                if (!tokenOk(req)) return refuse(res);
                res.set_content(log.all().dump(), "application/json");
            });
            server.Post("/__harness__/emit", [&](const httplib::Request& req, httplib::Response& res) {
                if (!tokenOk(req)) return refuse(res);
                json body = parseJsonBounded(req.body);
                if (!body.is_object() || !body.contains("event") || !body["event"].is_string()) {
                    res.status = 400;
                    res.set_content("expected {\"event\": name, \"payload\": value}, nested at most " +
                                        std::to_string(kMaxJsonDepth) + " levels deep", "text/plain");
                    return;
                }
                core.events().emit(body["event"].get<std::string>(), body.value("payload", json(nullptr)),
                                   body.value("label", std::string()));
                res.set_content("null", "application/json");
            });
            server.Get("/__harness__/events", [&](const httplib::Request& req, httplib::Response& res) {
                if (!tokenOk(req)) return refuse(res);
                res.set_header("Cache-Control", "no-store");
                res.set_chunked_content_provider("application/x-ndjson", [&](size_t, httplib::DataSink& sink) {
                    if (auto line = events.next(std::chrono::milliseconds(250))) {
                        if (!sink.write(line->data(), line->size())) return false;
                    }
                    return sink.is_writable();
                });
            });
            server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
                std::string target = req.target.substr(0, req.target.find('?'));
                auto result = core.document(target);
                if (!result.answer) {
                    res.status = 404;
                    res.set_content(result.error, "text/plain");
                    return;
                }
                auto& doc = *result.answer;
                if (doc.isHtml) {
                    std::string nonce = randomNonce();
                    res.set_header("Content-Security-Policy", withNonce(docs::documentSecurityPolicy(), nonce));
                    res.set_content(injectScript(std::move(doc.body), script, nonce), doc.mediaType);
                } else {
                    res.set_content(std::move(doc.body), doc.mediaType);
                }
                res.set_header("Cache-Control", "no-store");
            });

            if (port == 0) {
                port = server.bind_to_any_port("127.0.0.1");
                if (port < 0) throw std::runtime_error("cannot bind 127.0.0.1");
            } else if (!server.bind_to_port("127.0.0.1", port)) {
                throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(port));
            }
            ownOrigin = "http://127.0.0.1:" + std::to_string(port);
            std::printf("listening on %s/\n", ownOrigin.c_str());
            std::fflush(stdout);
            if (!server.listen_after_bind()) throw std::runtime_error("the server stopped");
            return 0;
        });
}

}  // namespace lyrova::harness
