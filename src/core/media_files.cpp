/*
 * Gives each opened song a random name, and answers GET and HEAD requests for those names with the
 * whole song or one byte range of it. A request's name is looked up for its path, the file is
 * opened and measured, and its layout is taken from the table or worked out. The response then
 * carries a callback that reads the file piece by piece after `answer` has returned. An MP3 body
 * may be longer than its file because a seek frame is spliced in, so ranges count positions in the
 * spliced body. One mutex guards table, layouts and origin; no file is read under it.
 */
#include "core/media_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <memory>
#include <random>

namespace lyrova {

namespace {

// Digits only, so a sign, a blank or an empty text gives nullopt. So does a value past 64 bits,
// such as 18446744073709551616, instead of wrapping round.
std::optional<std::uint64_t> number(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Eight draws give four hex digits each from their low 16 bits, 32 digits in all. The lock is
// there because every caller shares the one device.
std::string freshName() {
    static std::mutex mutex;
    static std::random_device device;
    std::lock_guard lock(mutex);
    static const char* digits = "0123456789abcdef";
    std::string name;
    for (int i = 0; i < 8; ++i) {
        unsigned value = device();
        for (int j = 0; j < 4; ++j, value >>= 4) name += digits[value & 15];
    }
    return name;
}

}  // namespace

// With size 1000, "bytes=200-299" gives offset 200 and length 100, "bytes=990-2000" is cut to
// offset 990 and length 10, and "bytes=1000-" is unsatisfiable. A missing header arrives as an
// empty string and asks for the whole body.
MediaRange mediaRangeOf(std::string_view header, std::uint64_t size) {
    MediaRange whole{MediaRange::Kind::Whole, 0, size};
    header = trimmed(header);
    if (header.size() < 6 || header.substr(0, 6) != "bytes=") return whole;
    std::string_view spec = trimmed(header.substr(6));
    if (spec.find(',') != std::string_view::npos) return whole;
    auto dash = spec.find('-');
    if (dash == std::string_view::npos) return whole;
    std::string_view first = trimmed(spec.substr(0, dash)), last = trimmed(spec.substr(dash + 1));
    MediaRange none{MediaRange::Kind::Unsatisfiable, 0, 0};
    if (first.empty()) {
        // The last n bytes.
        auto n = number(last);
        if (!n) return whole;
        if (*n == 0 || size == 0) return none;
        // Asking for more than there is gives everything: of 1000 bytes, "-100" starts at 900 and
        // "-5000" at 0. Without the min the subtraction would wrap.
        std::uint64_t length = std::min(*n, size);
        return {MediaRange::Kind::Part, size - length, length};
    }
    auto from = number(first);
    if (!from) return whole;
    std::optional<std::uint64_t> to;
    if (!last.empty()) {
        to = number(last);
        // Tested before the size, so a backwards range like "5-2" gets the whole body even when 5
        // lies past the end.
        if (!to || *to < *from) return whole;
    }
    // This also catches every start in an empty body, so `size - 1` below cannot wrap.
    if (*from >= size) return none;
    std::uint64_t end = to ? std::min(*to, size - 1) : size - 1;
    return {MediaRange::Kind::Part, *from, end - *from + 1};
}

std::string mediaTypeOf(std::string_view path) {
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "/a.b/song" has no extension. The
    // fallback type matters beyond the header, since `layoutOf` looks for MP3 frames in whatever
    // is typed audio/mpeg.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "audio/mpeg";
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "wav") return "audio/wav";
    if (ext == "ogg") return "audio/ogg";
    if (ext == "flac") return "audio/flac";
    if (ext == "m4a") return "audio/mp4";
    if (ext == "aac") return "audio/aac";
    return "audio/mpeg";
}

// Opening one path twice makes two entries with separate names. The newest goes to the back and
// the oldest leave from the front; a stream already running keeps its own descriptor and is not
// cut off by that.
std::string MediaFiles::open(const std::string& path) {
    std::string name = freshName();
    std::lock_guard lock(mutex_);
    open_.push_back({name, path, nullptr});
    while (open_.size() > kMaxOpen) open_.pop_front();
    return kMediaPrefix + name;
}

std::optional<std::string> MediaFiles::pathOf(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : open_)
        if (e.name == name) return e.path;
    return std::nullopt;
}

void MediaFiles::setOrigin(std::string origin) {
    std::lock_guard lock(mutex_);
    origin_ = std::move(origin);
    // Kept apart from `origin_`, because an empty origin is a valid setting and cannot mean that
    // nobody serves yet.
    served_ = true;
}

bool MediaFiles::served() const {
    std::lock_guard lock(mutex_);
    return served_;
}

std::string MediaFiles::origin() const {
    std::lock_guard lock(mutex_);
    return origin_;
}

std::shared_ptr<const MediaFiles::Layout> MediaFiles::layoutOf(std::string_view name, const std::string& path, int fd,
                                                            std::uint64_t size, std::int64_t modified, std::uint64_t inode) const {
    // A new entry has a null layout, so its first request always does the work below. Later, a
    // change in size, time or inode makes the stored one stale.
    auto fresh = [&](const std::shared_ptr<const Layout>& l) {
        return l && l->size == size && l->modified == modified && l->inode == inode;
    };
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : open_)
            if (e.name == name && fresh(e.layout)) return e.layout;
    }
    // Looked at once per version of the file, outside the lock: a long song takes a read of it.
    auto layout = std::make_shared<Layout>();
    layout->size = size;
    layout->modified = modified;
    layout->inode = inode;
    if (mediaTypeOf(path) == "audio/mpeg") {
        layout->seekFrame = mp3SeekFrameFor(
            [fd](std::uint64_t offset, char* into, std::size_t n) {
                std::size_t got = 0;
                while (got < n) {
                    // Reads at an explicit offset and repeats after short reads, so a count below
                    // `n` means the file ended or a read failed.
                    ssize_t r = ::pread(fd, into + got, n - got, static_cast<off_t>(offset + got));
                    if (r < 0 && errno == EINTR) continue;
                    if (r <= 0) break;
                    got += static_cast<std::size_t>(r);
                }
                return got;
            },
            size);
    }
    std::lock_guard lock(mutex_);
    // The entry is searched for again because the table may have changed while unlocked. If it was
    // dropped, the layout still serves this request. Two requests may both compute one; the later
    // store wins.
    for (auto& e : open_)
        if (e.name == name) e.layout = layout;
    return layout;
}

http::HttpResponse MediaFiles::answer(const http::HttpRequest& request) const {
    using http::HttpResponse;
    if (request.method != "GET" && request.method != "HEAD") return HttpResponse::text(405, "method not allowed");
    std::string target = request.path();
    std::string_view prefix = kMediaPrefix;
    auto path = target.starts_with(prefix) ? pathOf(std::string_view(target).substr(prefix.size())) : std::nullopt;
    if (!path) return HttpResponse::text(404, "no such song address");

    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return HttpResponse::text(404, "the song can no longer be read");
    // Closes the descriptor on every early return, or else when the last copy of the stream
    // callback goes. `std::function` needs copyable captures, hence shared ownership.
    auto file = std::shared_ptr<int>(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return HttpResponse::text(404, "not a file");
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    auto layout = layoutOf(std::string_view(target).substr(prefix.size()), *path, fd, fileSize,
                           std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec, st.st_ino);
    // The body served: the file, with the seek frame (if any) in front of its first frame.
    std::shared_ptr<const std::string> inserted;
    std::uint64_t insertAt = fileSize;
    if (layout->seekFrame && layout->seekFrame->at <= fileSize) {
        // Points at the frame's bytes but owns the whole layout, so they outlive a dropped entry
        // or a replaced layout.
        inserted = std::shared_ptr<const std::string>(layout, &layout->seekFrame->bytes);
        insertAt = layout->seekFrame->at;
    }
    const std::uint64_t size = fileSize + (inserted ? inserted->size() : 0);

    MediaRange range = mediaRangeOf(request.header("range"), size);
    HttpResponse r;
    r.contentType = mediaTypeOf(*path);
    r.headers.push_back({"Accept-Ranges", "bytes"});
    r.headers.push_back({"Cache-Control", "no-store"});
    if (range.kind == MediaRange::Kind::Unsatisfiable) {
        r.status = 416;
        r.contentType = "text/plain; charset=utf-8";
        r.headers.push_back({"Content-Range", "bytes */" + std::to_string(size)});
        return r;
    }
    if (range.kind == MediaRange::Kind::Part) {
        r.status = 206;
        // The last position is inclusive: offset 200 and length 100 give "200-299". A part is
        // never empty, so the subtraction holds.
        r.headers.push_back({"Content-Range", "bytes " + std::to_string(range.offset) + "-" +
                                                  std::to_string(range.offset + range.length - 1) + "/" + std::to_string(size)});
    }
    r.streamLength = range.length;
    // A paused song's player reads on only when it plays again: its connection waits.
    r.streamWriteTimeout = std::chrono::hours(6);
    r.stream = [file, inserted, insertAt, offset = range.offset, length = range.length](
                   const std::function<bool(std::string_view)>& write, const std::function<bool()>&) {
        // For a 1000-byte file with a 200-byte frame at 100, the body has 1200 bytes and
        // `frameEnd` is 300. Body position 350 then reads file offset 150. With no frame,
        // `insertAt` and `frameEnd` both equal the file size, and every position maps to itself.
        const std::uint64_t frameEnd = insertAt + (inserted ? inserted->size() : 0);
        std::string buffer(256 * 1024, '\0');
        std::uint64_t at = offset, left = length;
        while (left > 0) {
            if (inserted && at >= insertAt && at < frameEnd) {
                // A range may start or end inside the frame: from 250 in that example, at most 50
                // bytes are sent before the file resumes.
                auto n = std::min<std::uint64_t>(left, frameEnd - at);
                if (!write(std::string_view(*inserted).substr(static_cast<std::size_t>(at - insertAt), static_cast<std::size_t>(n)))) return;
                at += n;
                left -= n;
                continue;
            }
            // Before the frame the file's bytes are where they are; after it, they are the frame's length on.
            std::uint64_t fileAt = at < insertAt ? at : at - (frameEnd - insertAt);
            // A read must stop at the insertion point, or file bytes would be sent where the frame
            // belongs.
            std::uint64_t upTo = at < insertAt ? std::min(left, insertAt - at) : left;
            ssize_t n = ::pread(*file, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(upTo, buffer.size())),
                                static_cast<off_t>(fileAt));
            if (n < 0 && errno == EINTR) continue;
            // A file cut short under the player ends its body early; the connection then closes.
            if (n <= 0) return;
            at += static_cast<std::uint64_t>(n);
            left -= static_cast<std::uint64_t>(n);
            if (!write(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return;
        }
    };
    return r;
}

}  // namespace lyrova
