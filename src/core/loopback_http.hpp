#pragma once
// A small HTTP/1.1 server on the loopback address (the test harness, the window's media). Requests are read by one thread that
// polls every connection, so a client that trickles its request costs a buffer, never a
// worker; a request goes to a worker only once it is whole. Heads and bodies are bounded, and
// a guard sees each head before a single byte of its body is read.
#include <atomic>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lyrova::http {

inline constexpr std::size_t kMaxHeadBytes = 64 * 1024;   // request line and every header together
inline constexpr std::size_t kMaxHeaderCount = 100;
inline constexpr std::size_t kMaxBodyBytes = 64u << 20;

struct HttpRequest {
    std::string method, target, version;
    std::map<std::string, std::string> headers;  // lower-case names; repeated ones joined with ", "
    std::string body;
    bool keepAlive = true;

    std::string header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
    std::string path() const { return target.substr(0, target.find('?')); }
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // A streamed answer (chunked): runs on the worker until it returns; `write` answers false
    // once the client is gone, `gone` tells without writing.
    std::function<void(const std::function<bool(std::string_view)>& write, const std::function<bool()>& gone)> stream;
    // With `stream`: the body is exactly this many bytes, sent as they come with a Content-Length
    // (a media player needs the length to seek); nothing is streamed for a HEAD request.
    std::optional<std::uint64_t> streamLength;
    // How long a client may take no byte of a streamed body before the connection closes
    // (0: the server's own bound). A media player stops reading while its buffer is full.
    std::chrono::milliseconds streamWriteTimeout{0};

    static HttpResponse text(int status, std::string body) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
};

// Threads for posted tasks, made as they are needed. A task may run for hours (a media stream
// the player stopped reading), so a task never waits behind another while a thread can be made.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t maxWorkers) : max_(maxWorkers) {}
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // The pool must outlive its threads: they never end.
    void post(std::function<void()> task);
    std::size_t idleWorkers() const;

private:
    void loop();

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    std::size_t max_, workers_ = 0, idle_ = 0;
};

class LoopbackServer {
public:
    // Runs on the polling thread with the head alone: an answer refuses the request (the body is
    // never read, and the connection closes).
    using Guard = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    LoopbackServer(Guard guard, Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds 127.0.0.1 (0: any free port); returns the port. Throws when it cannot.
    int bind(int port);
    // Serves until the process ends.
    void run();

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;

    void acceptNew();
    bool evictOldestWaiting();
    // Reads what arrived; false when the connection is to close.
    bool readFrom(Connection& c);
    // Moves the request on as far as the buffer allows; false when the connection is to close.
    // A whole request goes to a worker: `c` is then empty.
    bool advance(std::unique_ptr<Connection>& c);
    void refuse(Connection& c, const HttpResponse& response);
    void dispatch(std::unique_ptr<Connection> c);
    void serve(std::unique_ptr<Connection> c);
    void giveBack(std::unique_ptr<Connection> c);
    void closeConnection(std::unique_ptr<Connection> c);

    Guard guard_;
    Handler handler_;
    int listenFd_ = -1, wakeRead_ = -1, wakeWrite_ = -1, spareFd_ = -1;
    std::size_t maxConnections_ = 1024;
    std::vector<std::unique_ptr<Connection>> polled_;  // the polling thread's own
    std::atomic<std::size_t> open_{0};

    std::mutex returnedMutex_;
    std::vector<std::unique_ptr<Connection>> returned_;

    WorkerPool workers_;
};

}  // namespace lyrova::http
