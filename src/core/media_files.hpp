#pragma once
// Songs served by address: a media element streams a song with range requests and starts it
// before the whole file has crossed the channel. The page opens a file through the channel, where
// the grant's file-system scope holds as for a read; the answer is an address that holds only an
// unguessable name, never the path, and the server answers only names it gave out.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/loopback_http.hpp"
#include "core/mp3_seek_table.hpp"

namespace lyrova {

inline constexpr const char* kMediaPrefix = "/__media__/";

// What a Range header asks of a body of `size` bytes. A header this server does not take (bad
// syntax, several ranges, another unit) is answered with the whole body, as HTTP allows.
struct MediaRange {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::uint64_t offset = 0, length = 0;
};
MediaRange mediaRangeOf(std::string_view header, std::uint64_t size);

// The media type a song is served with, by the lower-cased text after the last dot.
std::string mediaTypeOf(std::string_view path);

class MediaFiles {
public:
    // Names stay valid for the newest this many files: a long set list never grows the table.
    static constexpr std::size_t kMaxOpen = 64;

    // The address (without origin) for a path the caller has checked.
    std::string open(const std::string& path);
    std::optional<std::string> pathOf(std::string_view name) const;

    // A GET or HEAD of kMediaPrefix + name, with its Range.
    http::HttpResponse answer(const http::HttpRequest& request) const;

    // Where the window's media server listens ("http://127.0.0.1:port"); empty when the
    // documents' own server answers the addresses (the harness).
    void setOrigin(std::string origin);
    std::string origin() const;
    // False until a server answers the addresses: songs are then read over the channel.
    bool served() const;

private:
    // What is served of a file as it was when last looked at: the seek frame (if any) it gets.
    struct Layout {
        std::uint64_t size = 0;
        std::int64_t modified = 0;  // ns
        std::uint64_t inode = 0;
        std::optional<Mp3SeekFrame> seekFrame;
    };
    struct Entry {
        std::string name, path;
        std::shared_ptr<const Layout> layout;
    };
    std::shared_ptr<const Layout> layoutOf(std::string_view name, const std::string& path, int fd, std::uint64_t size,
                                           std::int64_t modified, std::uint64_t inode) const;

    mutable std::mutex mutex_;
    mutable std::deque<Entry> open_;  // oldest first
    std::string origin_;
    bool served_ = false;
};

}  // namespace lyrova
