/*
 * Serves HTTP on the loopback interface with one polling thread and a pool of workers. The thread
 * in run() owns the waiting connections, reads them without blocking and moves each through its
 * phases until a request is whole. The connection then passes to a worker, which calls the
 * handler, writes the answer and either closes it or hands it back through a locked list and a
 * wake-up pipe. A connection thus has one owner at a time. bind() must come before run().
 */
#include "core/loopback_http.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace lyrova::http {

namespace {

using namespace std::chrono_literals;

constexpr auto kIdleTimeout = 5s;        // a kept-alive connection without a request
constexpr auto kHeadTimeout = 10s;       // from a request's first byte to its blank line
constexpr auto kBodyStallTimeout = 30s;  // no body byte for this long (a starved client under load paused 5 s)
constexpr auto kWriteTimeout = 5s;       // the client takes no answer byte for this long
constexpr auto kDrainTime = 2s;          // a refused request's body is read and dropped this long
constexpr std::size_t kMaxWorkers = 512;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Content Too Large";
        case 416: return "Range Not Satisfiable";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        default: return "Status";
    }
}

std::string headOf(const HttpResponse& r, bool keepAlive, bool chunked) {
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    head += "Content-Type: " + r.contentType + "\r\n";
    for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
    // A stream of known length announces that length; otherwise the body's size counts. With
    // chunked set, the value is not used.
    std::uint64_t length = r.stream && r.streamLength ? *r.streamLength : r.body.size();
    head += chunked ? std::string("Transfer-Encoding: chunked\r\n") : "Content-Length: " + std::to_string(length) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
}

// Writes all of bytes on a non-blocking socket, waiting at most kWriteTimeout for each step.
bool sendAll(int fd, std::string_view bytes, std::chrono::milliseconds timeout = kWriteTimeout) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
        // SIGPIPE, which would end the process by default.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // The wait starts anew for each step, so a slow client that keeps taking bytes is
            // never cut off by it.
            int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
            if (ready <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
            continue;
        }
        return false;
    }
    return true;
}

// True once the client closed its side or the connection broke.
bool peerGone(int fd) {
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLERR | POLLHUP | POLLRDHUP)) return true;
    char byte;
    // Peeking leaves the byte in the socket, so the start of a following request is not lost. A
    // result of 0 means end of stream.
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Parses a request head (without its blank line). Nothing when it is malformed.
std::optional<HttpRequest> parseHead(std::string_view head, std::string& error) {
    HttpRequest r;
    auto lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    auto s1 = line.find(' '), s2 = line.rfind(' ');
    // The first and last space bound the target: in "GET /x HTTP/1.1" they are at 3 and 6, which
    // gives the two characters "/x". A single space makes both equal and is refused. The comma
    // expression stores the message and then returns nothing.
    if (s1 == std::string_view::npos || s2 == s1) return error = "malformed request line", std::nullopt;
    r.method = std::string(line.substr(0, s1));
    r.target = std::string(line.substr(s1 + 1, s2 - s1 - 1));
    r.version = std::string(line.substr(s2 + 1));
    if (r.version != "HTTP/1.1" && r.version != "HTTP/1.0") return error = "unsupported HTTP version", std::nullopt;
    if (r.target.empty() || r.target.front() != '/') return error = "malformed request target", std::nullopt;
    std::size_t count = 0;
    while (lineEnd != std::string_view::npos) {
        std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        std::string_view h = head.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        if (h.empty()) continue;
        if (++count > kMaxHeaderCount) return error = "too many header fields", std::nullopt;
        if (h.front() == ' ' || h.front() == '\t') return error = "folded header lines are not accepted", std::nullopt;
        auto colon = h.find(':');
        if (colon == std::string_view::npos || colon == 0) return error = "malformed header field", std::nullopt;
        std::string name = lower(h.substr(0, colon));
        // Also refuses a space between the name and its colon.
        if (name.find_first_of(" \t") != std::string::npos) return error = "malformed header field", std::nullopt;
        std::string value(trim(h.substr(colon + 1)));
        auto [it, fresh] = r.headers.emplace(name, value);
        // Repeated fields are joined into one value. Two Content-Length fields of 5 become "5, 5",
        // which advance() then refuses as not all digits.
        if (!fresh) it->second += ", " + value;
    }
    // Version 1.1 keeps the connection unless told to close; 1.0 closes it unless told to keep it.
    std::string connection = lower(r.header("connection"));
    r.keepAlive = r.version == "HTTP/1.1" ? connection.find("close") == std::string::npos
                                          : connection.find("keep-alive") != std::string::npos;
    return r;
}

}  // namespace

// Has no destructor that closes the descriptor, so a connection must end through closeConnection.
// The Body phase also covers the time a worker spends answering.
struct LoopbackServer::Connection {
    enum class Phase { Head, Body, Draining };
    int fd = -1;
    Phase phase = Phase::Head;
    // Bytes received but not yet used; after a request is taken out, the beginning of the next may
    // remain here.
    std::string buffer;
    HttpRequest request;
    std::size_t bodyLength = 0;
    bool headBegun = false;
    Clock::time_point since = Clock::now();  // idle since, head begun at, last body byte, drain start
    bool peerClosed = false;  // the client sent all it will send
};

LoopbackServer::LoopbackServer(Guard guard, Handler handler)
    : guard_(std::move(guard)), handler_(std::move(handler)), workers_(kMaxWorkers) {
    // Room for many connections: a flood of slow clients must not use up the descriptors.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        if (files.rlim_cur < files.rlim_max) {
            // The soft limit becomes the smaller of the hard limit and 65536. It is read again
            // afterwards because setting it can fail.
            files.rlim_cur = std::min<rlim_t>(files.rlim_max, 65536);
            setrlimit(RLIMIT_NOFILE, &files);
            getrlimit(RLIMIT_NOFILE, &files);
        }
        // Keeps 128 descriptors for the rest of the process: a limit of 1024 allows 896
        // connections, and 65536 reaches the cap of 16384.
        if (files.rlim_cur > 256) maxConnections_ = std::min<std::size_t>(16384, files.rlim_cur - 128);
        else maxConnections_ = 64;
    }
    int pipeFds[2];
    // Both ends are non-blocking: the loop that empties the pipe must stop when nothing is left,
    // and a worker must not hang on a full one.
    if (::pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot make the wake-up pipe");
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    // Held in reserve so that acceptNew() can give it up when descriptors run out.
    spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

LoopbackServer::~LoopbackServer() {
    for (int fd : {listenFd_, wakeRead_, wakeWrite_, spareFd_})
        if (fd >= 0) ::close(fd);
}

int LoopbackServer::bind(int port) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("cannot make a socket");
    int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 1024) != 0)
        throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(port));
    // With port 0 the system chooses the port, so the actual number is read back and returned.
    socklen_t length = sizeof address;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void LoopbackServer::run() {
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::lock_guard lock(returnedMutex_);
            for (auto& c : returned_) polled_.push_back(std::move(c));
            returned_.clear();
        }
        // Whatever came back with a request already buffered (a pipelined one) moves on at once.
        for (auto& c : polled_)
            if (c && c->phase == Connection::Phase::Head && !c->buffer.empty() && !advance(c)) closeConnection(std::move(c));
        // advance() leaves a null pointer when a connection went to a worker. Nulls are removed
        // after the loop, so it stays valid, and before the poll list is built, which reads each
        // entry.
        std::erase_if(polled_, [](const auto& c) { return !c; });

        fds.clear();
        // At the bound with nothing to make room, new clients wait in the listen queue instead of
        // waking this loop over and over.
        bool room = open_ < maxConnections_ || std::any_of(polled_.begin(), polled_.end(), [](const auto& c) {
                        return c->phase != Connection::Phase::Body;
                    });
        fds.push_back({listenFd_, static_cast<short>(room ? POLLIN : 0), 0});
        fds.push_back({wakeRead_, POLLIN, 0});
        // Entry i + 2 belongs to polled_[i]; polled_ must keep its size and order until the
        // results have been handled.
        for (const auto& c : polled_) fds.push_back({c->fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 250);

        if (fds[1].revents & POLLIN) {
            char drain[256];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        // The poll returns after 250 ms at the latest, so time limits are enforced on silent
        // connections too.
        auto now = Clock::now();
        for (std::size_t i = 0; i < polled_.size(); ++i) {
            auto& c = polled_[i];
            short events = fds[i + 2].revents;
            bool keep = true;
            // Errors and hang-ups are also found by reading. advance() may hand the connection to
            // a worker and leave c null, hence the tests of c below.
            if (events & (POLLIN | POLLERR | POLLHUP)) keep = readFrom(*c) && advance(c);
            if (keep && c && c->peerClosed) keep = false;  // nothing whole was left to answer
            if (keep && c) {
                auto waited = now - c->since;
                // For a head, `since` stays at its first byte, so trickling bytes does not extend
                // the limit; for a body it moves with each read.
                if (c->phase == Connection::Phase::Head) keep = waited < (c->headBegun ? kHeadTimeout : kIdleTimeout);
                else if (c->phase == Connection::Phase::Body) keep = waited < kBodyStallTimeout;
                else keep = waited < kDrainTime;
            }
            if (!keep && c) closeConnection(std::move(c));
        }
        std::erase_if(polled_, [](const auto& c) { return !c; });
        // Comes last because it appends to polled_, which would upset the pairing with the poll
        // results.
        if (fds[0].revents & POLLIN) acceptNew();
    }
}

void LoopbackServer::acceptNew() {
    // Bounded so that a rush of new clients cannot keep the loop from the connections it already
    // has.
    for (int round = 0; round < 256; ++round) {
        if (open_ >= maxConnections_ && !evictOldestWaiting()) return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if ((errno == EMFILE || errno == ENFILE) && spareFd_ >= 0) {
                // Out of descriptors: make room for the one waiting rather than spin on it.
                if (evictOldestWaiting()) continue;
                ::close(spareFd_);
                // The descriptor just freed takes the waiting client, which is closed at once.
                // Left in the queue, it would keep the listening socket readable and the loop
                // spinning.
                int extra = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (extra >= 0) ::close(extra);
                spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            }
            return;
        }
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // small answers must not wait for acknowledgements
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        // Paired with the decrement in closeConnection.
        ++open_;
        polled_.push_back(std::move(c));
    }
}

// The connection that has waited longest for its request goes first: under a flood of clients
// that never finish a request, new ones still get in.
bool LoopbackServer::evictOldestWaiting() {
    std::unique_ptr<Connection>* oldest = nullptr;
    for (auto& c : polled_)
        if (c && c->phase != Connection::Phase::Body && (!oldest || c->since < (*oldest)->since)) oldest = &c;
    if (!oldest) return false;
    // Leaves a null entry in polled_, which run() removes on its next round.
    closeConnection(std::move(*oldest));
    return true;
}

bool LoopbackServer::readFrom(Connection& c) {
    char chunk[65536];
    // At most 16 reads of 64 KB, 1 MB in all, for one connection before the others get their turn.
    for (int reads = 0; reads < 16; ++reads) {
        ssize_t n = ::recv(c.fd, chunk, sizeof chunk, MSG_DONTWAIT);
        // A request that came whole before the client closed is still answered (a page that
        // navigates away right after a call has sent it all), as a worker per connection would.
        if (n == 0) return c.peerClosed = true, true;
        // Nothing more to read for now is a normal end; any other error returns false and the
        // caller closes the connection.
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (c.phase == Connection::Phase::Draining) continue;  // dropped: only the time bounds it
        // The first byte replaces the idle clock with the head clock.
        if (c.phase == Connection::Phase::Head && !c.headBegun) {
            c.headBegun = true;
            c.since = Clock::now();
        }
        if (c.phase == Connection::Phase::Body) c.since = Clock::now();
        c.buffer.append(chunk, static_cast<std::size_t>(n));
        // Never more than one bounded head (or the announced body) in memory.
        std::size_t room = c.phase == Connection::Phase::Head ? kMaxHeadBytes + 4 : c.bodyLength - c.request.body.size();
        // Tested after appending, so the buffer may exceed the bound by up to one chunk; further
        // data waits in the socket.
        if (c.buffer.size() >= room) break;
    }
    return true;
}

void LoopbackServer::refuse(Connection& c, const HttpResponse& response) {
    // Announces a close, because the refused request's body is never parsed and the start of a
    // next request could not be found.
    sendAll(c.fd, headOf(response, false, false) + response.body);
    // The client may still be sending: read and drop that for a moment, so it sees the answer
    // instead of a reset connection.
    ::shutdown(c.fd, SHUT_WR);
    c.phase = Connection::Phase::Draining;
    c.since = Clock::now();
    c.buffer.clear();
    c.buffer.shrink_to_fit();
}

// Returns false when the caller must close the connection. True means it goes on waiting, is
// draining, or was dispatched, in which case c is null.
bool LoopbackServer::advance(std::unique_ptr<Connection>& c) {
    if (c->phase == Connection::Phase::Draining) return true;
    if (c->phase == Connection::Phase::Head) {
        auto end = c->buffer.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (c->buffer.size() > kMaxHeadBytes) refuse(*c, HttpResponse::text(431, "the request head is too large"));
            return true;
        }
        if (end > kMaxHeadBytes) {
            refuse(*c, HttpResponse::text(431, "the request head is too large"));
            return true;
        }
        std::string error;
        auto request = parseHead(std::string_view(c->buffer).substr(0, end), error);
        // The parsed request holds its own copies, so the head and its blank line can go. What
        // remains is body, or the next request.
        c->buffer.erase(0, end + 4);
        if (!request) {
            // The status depends on the exact wording used in parseHead; changing the message
            // there alone would turn the 431 into a 400.
            refuse(*c, HttpResponse::text(error == "too many header fields" ? 431 : 400, error));
            return true;
        }
        if (!request->header("transfer-encoding").empty()) {
            refuse(*c, HttpResponse::text(501, "request bodies must come with a Content-Length"));
            return true;
        }
        std::size_t length = 0;
        if (std::string cl = request->header("content-length"); !cl.empty()) {
            // Twelve digits fit easily in 64 bits, so the conversion below can neither overflow
            // nor throw.
            if (cl.size() > 12 || !std::all_of(cl.begin(), cl.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
                refuse(*c, HttpResponse::text(400, "malformed Content-Length"));
                return true;
            }
            length = std::stoull(cl);
        }
        // The guard sees the head before any byte of the body is read.
        if (auto refusal = guard_(*request)) {
            refuse(*c, *refusal);
            return true;
        }
        if (length > kMaxBodyBytes) {
            refuse(*c, HttpResponse::text(413, "the request body is larger than " + std::to_string(kMaxBodyBytes) + " bytes"));
            return true;
        }
        // The client is told to go on only if no body byte has arrived yet; one that did not wait
        // needs no prompting.
        if (length > 0 && lower(request->header("expect")) == "100-continue" && c->buffer.empty() &&
            !sendAll(c->fd, "HTTP/1.1 100 Continue\r\n\r\n"))
            return false;
        c->request = std::move(*request);
        c->bodyLength = length;
        c->phase = Connection::Phase::Body;
        c->since = Clock::now();
        // Reserves for what has arrived, not for what was announced, so a large Content-Length
        // alone costs no memory.
        c->request.body.reserve(std::min(length, c->buffer.size()));
    }
    std::size_t want = c->bodyLength - c->request.body.size();
    // Takes no more than this body needs: with 10 announced, 4 present and 9 buffered, 6 are moved
    // and 3 stay for the next request. A length of 0 goes straight to dispatch.
    std::size_t take = std::min(want, c->buffer.size());
    c->request.body.append(c->buffer, 0, take);
    c->buffer.erase(0, take);
    if (c->request.body.size() < c->bodyLength) return true;
    dispatch(std::move(c));
    return true;
}

void WorkerPool::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // An idle thread counts until it wakes: tasks posted in a row before it does must not all
    // count on it, or the second waits for whatever the first does.
    if (tasks_.size() > idle_ && workers_ < max_) {
        ++workers_;
        std::thread([this] { loop(); }).detach();
    } else {
        // At the thread limit there may be nobody to wake; the task is then found by the next
        // worker that finishes, since loop() tests the queue before sleeping.
        ready_.notify_one();
    }
}

std::size_t WorkerPool::idleWorkers() const {
    std::lock_guard lock(mutex_);
    return idle_;
}

void WorkerPool::loop() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            // Counted as idle under the same lock that post() holds, so its comparison with the
            // queue length is consistent.
            ++idle_;
            ready_.wait(lock, [&] { return !tasks_.empty(); });
            --idle_;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void LoopbackServer::dispatch(std::unique_ptr<Connection> c) {
    // std::function needs a copyable callable and a unique_ptr is not, so the connection travels
    // inside a shared_ptr and is moved out when the task runs.
    auto held = std::make_shared<std::unique_ptr<Connection>>(std::move(c));
    workers_.post([this, held] { serve(std::move(*held)); });
}

void LoopbackServer::serve(std::unique_ptr<Connection> c) {
    HttpResponse response;
    try {
        response = handler_(c->request);
    } catch (const std::exception& e) {
        response = HttpResponse::text(500, e.what());
    }
    // Both kinds of stream close the connection when done; only a whole body below may leave it
    // open.
    if (response.stream && response.streamLength) {
        bool open = sendAll(c->fd, headOf(response, false, false));
        std::uint64_t left = *response.streamLength;
        // Returns false when the client is gone or the announced length is reached, telling the
        // producer to stop. With 10 bytes left, a piece of 16 is cut to 10, so the body never
        // exceeds its Content-Length.
        auto write = [&](std::string_view bytes) {
            if (!open || bytes.empty()) return open;
            if (bytes.size() > left) bytes = bytes.substr(0, static_cast<std::size_t>(left));
            open = sendAll(c->fd, bytes, response.streamWriteTimeout.count() > 0 ? response.streamWriteTimeout : kWriteTimeout);
            left -= bytes.size();
            return open && left > 0;
        };
        int fd = c->fd;
        if (open && left > 0 && c->request.method != "HEAD") response.stream(write, [fd] { return peerGone(fd); });
        closeConnection(std::move(c));
        return;
    }
    if (response.stream) {
        bool open = sendAll(c->fd, headOf(response, false, true));
        auto write = [&](std::string_view bytes) {
            // An empty piece is skipped, because a chunk of size zero would end the body.
            if (!open || bytes.empty()) return open;
            char size[32];
            // Chunk sizes are hexadecimal: 26 bytes are announced as "1a".
            std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
            open = sendAll(c->fd, std::string(size) + std::string(bytes) + "\r\n");
            return open;
        };
        int fd = c->fd;
        if (open) response.stream(write, [fd] { return peerGone(fd); });
        // The closing chunk is sent only if every write succeeded; otherwise the client can tell
        // that the answer was cut short.
        if (open) sendAll(c->fd, "0\r\n\r\n");
        closeConnection(std::move(c));
        return;
    }
    bool keepAlive = c->request.keepAlive;
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    bool sent = sendAll(c->fd, headOf(response, keepAlive, false) + (c->request.method == "HEAD" ? "" : response.body));
    if (!sent || !keepAlive || c->peerClosed) return closeConnection(std::move(c));
    // The buffer is deliberately left alone: it may already hold the next request, which run()
    // handles without waiting for more bytes.
    c->request = HttpRequest();
    c->phase = Connection::Phase::Head;
    c->headBegun = false;
    c->bodyLength = 0;
    c->since = Clock::now();
    giveBack(std::move(c));
}

void LoopbackServer::giveBack(std::unique_ptr<Connection> c) {
    {
        std::lock_guard lock(returnedMutex_);
        // Must come before the write to the pipe, so that the woken loop finds the connection. If
        // the pipe is full, it is already readable and the loop wakes anyway.
        returned_.push_back(std::move(c));
    }
    char byte = 1;
    (void)!::write(wakeWrite_, &byte, 1);
}

void LoopbackServer::closeConnection(std::unique_ptr<Connection> c) {
    // A moved-from pointer is accepted and leaves the count untouched.
    if (!c) return;
    ::close(c->fd);
    --open_;
}

}  // namespace lyrova::http
