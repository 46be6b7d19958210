/*
 * Handles files by raw byte names and open handles, so that names which are not UTF-8 survive and
 * a path swapped midway is noticed. Names pass through JSON and messages in a reversible text
 * form. A tree is removed in two passes, a check and then the removal, both working from the
 * parent's handle. Temporary files are created locked, registered in a set under one mutex, and
 * must be given back with releaseTemporary. A rewrite in place first stores the old content in a
 * journal, which restoreUnfinishedRewrites plays back after a run that was cut short.
 */
#include "core/path_safety.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/folders.hpp"

namespace lyrova {

namespace {

// One private-use code point stands for each byte value: byte 0xE9 becomes U+10FEE9. The low eight
// bits must stay zero here, since both directions mask them off to recognise the range.
constexpr char32_t kEscapeBase = 0x10FE00;

// Does not check for surrogates or values above U+10FFFF. The escapes made here all take the
// four-byte branch: U+10FEE9 comes out as F4 8F BB A9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Length of the valid UTF-8 sequence at i and its code point; 0 when the byte there starts none.
std::size_t utf8At(std::string_view s, std::size_t i, char32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t len;
    char32_t min;
    if (c < 0x80) return cp = c, 1;
    // `min` is the smallest code point that needs this length. It turns down overlong forms: C0 AF
    // would give 0x2F, which is below 0x80.
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text counts as invalid, and this test must come before
    // the loop reads the following bytes.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

std::string osError(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

// Our temporary files that a writer of this process holds; the clean-up never touches them.
std::mutex gTemporariesMutex;
std::set<std::string> gTemporariesInUse;
// Folders this process has already swept for leftovers, so createTemporaryBeside does it once for
// each. Guarded by gTemporariesMutex, like the set above.
std::set<std::string> gFoldersCleaned;

}  // namespace

// Valid UTF-8 is copied and each other byte becomes one escape: "caf" followed by the lone byte E9
// turns into "caf" and U+10FEE9. decodeFileName gives back exactly the bytes that went in.
std::string encodeFileName(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        std::size_t len = utf8At(bytes, i, cp);
        // A name may really hold a code point from the escape range. Its four bytes are then
        // escaped one by one; copied as it is, it would be decoded to a single byte.
        bool escapeRange = len == 4 && (cp & ~char32_t(0xFF)) == kEscapeBase;
        if (len && !escapeRange) {
            out.append(bytes.substr(i, len));
            i += len;
            continue;
        }
        std::size_t count = len ? len : 1;
        for (std::size_t k = 0; k < count; ++k) appendUtf8(out, kEscapeBase + static_cast<unsigned char>(bytes[i + k]));
        i += count;
    }
    return out;
}

// The reverse of encodeFileName. Whatever is not an escape is copied, stray bytes included, so a
// name without escapes comes out unchanged.
std::string decodeFileName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = utf8At(text, i, cp);
        if (len == 4 && (cp & ~char32_t(0xFF)) == kEscapeBase) {
            out.push_back(static_cast<char>(cp & 0xFF));
            i += 4;
        } else {
            std::size_t n = len ? len : 1;
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Follows every link, so the path must exist; otherwise there is no result. The buffer is
// allocated by realpath and has to be freed here.
std::optional<std::string> realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string out = resolved;
    std::free(resolved);
    return out;
}

// Resolves the links in the folder part and leaves the last name alone, so a link can be named
// itself and the entry need not exist. With /a/link pointing to /b, "/a/link/x" gives "/b/x". A
// path without a slash gives nothing.
std::optional<std::string> resolvedParentPath(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    std::string name = path.substr(slash + 1);
    // A path ending in a slash has no last name to keep, so it is resolved as a whole and must
    // exist.
    if (name.empty()) return realPath(path.empty() ? "/" : path);
    auto parent = realPath(slash == 0 ? "/" : path.substr(0, slash));
    if (!parent) return std::nullopt;
    return (*parent == "/" ? "" : *parent) + "/" + name;
}


namespace {

// Closes on every way out.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // The source gives up its descriptor, so one object closes it. A second close could hit a
    // number that the system has meanwhile given to another file.
    Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd >= 0) ::close(fd);
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Keeps the leading zeros, 255 being "00000000000000ff": the check of temporary names counts on a
// fixed width. The buffer holds 16 digits and the closing null.
std::string hex16(std::uint64_t v) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
    return buffer;
}

// Each thread has its own generator, seeded on first use, so no lock is needed. Temporary names do
// not rely on this alone to be unique; O_EXCL catches a name that exists.
std::string randomHex() {
    thread_local std::mt19937_64 generator{[] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ static_cast<std::uint64_t>(::getpid());
    }()};
    return hex16(generator());
}

// "/a/b" gives "/a" and "/b" gives "/". A path without a slash also gives "/", so callers need to
// pass absolute paths.
std::string parentFolder(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Avoids "//name" under the root. The set of temporaries in use is compared by this exact
// spelling, so entries and look-ups must both be built here.
std::string childPath(const std::string& folder, std::string_view name) {
    return (folder == "/" ? "" : folder) + "/" + std::string(name);
}

// A rename or unlink is sure to outlast a power cut only once its folder is flushed. A failure
// here is not reported to the caller.
void syncFolder(const std::string& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd >= 0) fsync(fd.fd);
}

// Returns 0 or the errno. Writes from offset 0 whatever the handle's position, and goes on after a
// short write. It does not shorten the file: callers cut off a longer old tail with ftruncate.
int writeAllAt(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// ---- removal -------------------------------------------------------------------------------

constexpr int kMaxTreeDepth = 4096;

// `where` is built from the caller's shown text and serves messages only; the work itself goes by
// handle and name.
struct Obstacle {
    std::string where;
    int err = 0;
};

// Immutable and append-only entries cannot be removed, whatever the permissions say.
bool attributesForbidRemoval(int dirFd, const char* name) {
    struct statx sx {};
    // A failed query counts as not forbidden, which leaves the decision to the removal itself. The
    // mask tells which attributes the file system reports at all.
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) != 0) return false;
    return (sx.stx_attributes_mask & sx.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
}

// Reads the whole list first, so removeEntry does not delete from a folder while reading it.
// readdir returns null at the end and on an error alike; a caller that must tell them apart clears
// errno before the call.
std::vector<std::string> entryNames(DIR* dir) {
    std::vector<std::string> names;
    while (dirent* e = readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    return names;
}

// The first entry at or under `name` that could not be removed, or nothing when all can go.
std::optional<Obstacle> findObstacle(int dirFd, const struct stat& dirSt, const std::string& name,
                                     const std::string& where, int depth) {
    // Each level keeps a folder open and a frame on the stack, so the depth needs a limit.
    if (depth > kMaxTreeDepth) return Obstacle{where, ELOOP};
    struct stat st {};
    // Looks at the entry itself, so a link is judged as a link and never entered. An entry that is
    // already gone is no obstacle.
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<Obstacle>(Obstacle{where, errno});
    // Removing an entry needs write and search permission on its folder; the sticky bit also asks
    // for the entry's or the folder's owner.
    if (faccessat(dirFd, ".", W_OK | X_OK, AT_EACCESS) != 0) return Obstacle{where, errno};
    uid_t me = geteuid();
    if (me != 0 && (dirSt.st_mode & S_ISVTX) && st.st_uid != me && dirSt.st_uid != me) return Obstacle{where, EPERM};
    if (attributesForbidRemoval(dirFd, name.c_str())) return Obstacle{where, EPERM};
    if (!S_ISDIR(st.st_mode)) return std::nullopt;
    if (st.st_dev != dirSt.st_dev) return Obstacle{where, EBUSY};  // something is mounted there
    int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Obstacle{where, errno};
    // From here the DIR owns the descriptor and closedir closes it; a separate close is right only
    // when fdopendir fails.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        // Saved first, because close may change errno.
        int err = errno;
        ::close(fd);
        return Obstacle{where, err};
    }
    struct stat self {};
    std::optional<Obstacle> found;
    if (fstat(fd, &self) != 0 || self.st_ino != st.st_ino || self.st_dev != st.st_dev) {
        found = Obstacle{where, EAGAIN};  // replaced while it was being checked
    } else {
        // entryNames gives back a partial list on a read error, and errno is the only sign of it.
        errno = 0;
        auto names = entryNames(dir);
        if (errno != 0) found = Obstacle{where, errno};
        // Leaves by the flag and not by a return, so that closedir below is reached.
        for (const auto& child : names) {
            if (found) break;
            found = findObstacle(fd, self, child, where + "/" + child, depth + 1);
        }
    }
    closedir(dir);
    return found;
}

// Grows through the whole recursion. `removed` counts files and folders at every level, and
// `failure` is set whenever removeEntry returns false.
struct Removal {
    std::size_t removed = 0;
    std::vector<std::string> topNames;  // entries right under the target that went whole
    std::optional<Obstacle> failure;
};

// Removes `name` of the open folder dirFd and all under it, every step from an open handle.
bool removeEntry(int dirFd, const std::string& name, const std::string& where, int depth, Removal& r) {
    if (depth > kMaxTreeDepth) return r.failure = Obstacle{where, ELOOP}, false;
    struct stat st {};
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // Something else removed it first: the aim is reached, but it is not counted as removed by
        // us.
        if (errno == ENOENT) return true;
        return r.failure = Obstacle{where, errno}, false;
    }
    if (S_ISDIR(st.st_mode)) {
        int fd = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return r.failure = Obstacle{where, errno}, false;
        DIR* dir = fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return r.failure = Obstacle{where, errno}, false;
        }
        bool ok = true;
        for (const auto& child : entryNames(dir)) {
            if (!removeEntry(fd, child, where + "/" + child, depth + 1, r)) {
                ok = false;
                break;
            }
            // Depth 0 is the target itself, so its children are the entries right under it.
            if (depth == 0) r.topNames.push_back(child);
        }
        closedir(dir);
        if (!ok) return false;
    }
    // A folder goes after its children, since the system refuses to remove one that is not empty.
    if (unlinkat(dirFd, name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT)
        return r.failure = Obstacle{where, errno}, false;
    ++r.removed;
    return true;
}

std::runtime_error removeFailure(const std::string& shown, const std::string& what) {
    return std::runtime_error("failed to remove " + shown + ": " + what);
}

// ---- temporary names -------------------------------------------------------------------------

constexpr std::string_view kTempPrefix = ".lyrova-";
constexpr std::string_view kTempSuffix = ".tmp";
// 8 + 16 + 1 + 16 + 4 = 45 characters: prefix, random part, dash, check and suffix.
constexpr std::size_t kTempNameLength = kTempPrefix.size() + 16 + 1 + 16 + kTempSuffix.size();

// Ties the second half of the name to the first, so a user's file of the same shape is not taken
// for ours. A change to this text or to the hash makes leftovers of earlier runs unrecognisable.
std::string temporaryCheck(std::string_view random) {
    return hex16(fnv1a64("lyrova temporary file " + std::string(random)));
}

std::string temporaryName() {
    std::string random = randomHex();
    return std::string(kTempPrefix) + random + "-" + temporaryCheck(random) + std::string(kTempSuffix);
}

// Upper case is refused because hex16 writes lower case. An empty text passes, so callers must
// check the length first.
bool isLowerHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// ---- rewrites in place -------------------------------------------------------------------------

constexpr std::string_view kJournalMagic = "lyrova unfinished rewrite 1\n";
constexpr std::string_view kJournalSuffix = ".rewrite";
std::mutex gRewriteMutex;

// The journal, written whole or not at all: temporary file, flushed, renamed, folder flushed.
void writeJournal(const std::string& path, const std::string& record) {
    // Lies in the same folder as the journal, hence on the same file system, where rename replaces
    // the name in one step.
    TemporaryFile temp = createTemporaryBeside(path);
    int err = 0;
    std::size_t done = 0;
    while (!err && done < record.size()) {
        ssize_t n = ::write(temp.fd, record.data() + done, record.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        else done += static_cast<std::size_t>(n);
    }
    // The content must be on disk before the rename; otherwise a power cut could leave the
    // journal's name on an incomplete record.
    if (!err && fsync(temp.fd) != 0) err = errno;
    if (!err && ::rename(temp.path.c_str(), path.c_str()) != 0) err = errno;
    // After a successful rename the temporary name is gone and only the handle is closed. Done
    // before the throw, so the name does not stay registered.
    releaseTemporary(temp, err != 0);
    if (err) throw std::runtime_error("cannot keep a copy of the old content: " + osError(err));
    syncFolder(parentFolder(path));
}

}  // namespace

// The arithmetic wraps at 64 bits by design of the hash. The loop variable is unsigned so that
// bytes from 0x80 up are not sign-extended.
std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string fnv1a64Hex(std::string_view bytes) { return hex16(fnv1a64(bytes)); }

// Reads from offset 0 and leaves the handle's position alone. The size is taken once: text added
// meanwhile is not read, and a file that shrank gives a shorter result.
std::string readRegularFile(int fd, const std::string& shown) {
    struct stat st {};
    if (fstat(fd, &st) != 0) throw std::runtime_error("failed to read file " + shown + ": " + osError(errno));
    if (S_ISDIR(st.st_mode)) throw std::runtime_error("failed to read file " + shown + ": " + osError(EISDIR));
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("failed to read file " + shown + ": not a regular file");
    std::string out(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("failed to read file " + shown + ": " + osError(errno));
        if (n == 0) break;  // it shrank meanwhile
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return out;
}

std::string readRegularFile(const std::string& path, const std::string& shown) {
    // O_NONBLOCK keeps the open from waiting on a named pipe without a writer; the check on the
    // open handle then refuses it. Links are followed here.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0) throw std::runtime_error("failed to open file " + shown + ": " + osError(errno));
    return readRegularFile(fd.fd, shown);
}

// Returns only when the target is gone and throws otherwise. It opens the folder, walks down to
// the target's parent, checks the whole tree and then removes it. `shown` is the name for
// messages. The root is refused as a folder.
void removeTreeInside(const std::string& folder, const std::string& target, const std::string& shown) {
    if (!pathIsWithin(target, folder) || folder == "/") throw removeFailure(shown, osError(EPERM));
    Fd base(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (base.fd < 0) throw removeFailure(shown, osError(errno));
    struct stat baseSt {};
    if (fstat(base.fd, &baseSt) != 0) throw removeFailure(shown, osError(errno));

    Fd parent;
    std::string name;
    if (target == folder) {
        parent = Fd(::open(parentFolder(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (parent.fd < 0) throw removeFailure(shown, osError(errno));
        name = folder.substr(folder.rfind('/') + 1);
        struct stat st {};
        // The entry must still be the folder that was checked, not something put in its place.
        if (fstatat(parent.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_ino != baseSt.st_ino || st.st_dev != baseSt.st_dev)
            throw removeFailure(shown, "the folder changed while it was being removed; nothing was removed");
    } else {
        std::vector<std::string> parts;
        // With folder "/data/songs" and target "/data/songs/a/b" the rest is "a/b": the walk below
        // ends with "a" open as the parent, and "b" is the name to remove.
        std::string_view rest = std::string_view(target).substr(folder == "/" ? 1 : folder.size() + 1);
        // The `<=` lets a trailing slash yield an empty last part: "a/" gives "a" and "", which
        // the check below refuses. A ".." would climb out of the folder again.
        for (std::size_t start = 0; start <= rest.size();) {
            auto slash = rest.find('/', start);
            if (slash == std::string_view::npos) slash = rest.size();
            parts.emplace_back(rest.substr(start, slash - start));
            start = slash + 1;
        }
        for (const auto& part : parts)
            if (part.empty() || part == "." || part == "..") throw removeFailure(shown, osError(EINVAL));
        // A second descriptor for the same folder, because `base` and `parent` each close their
        // own.
        parent = Fd(::dup(base.fd));
        if (parent.fd < 0) throw removeFailure(shown, osError(errno));
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            // A folder on the way swapped for a link fails here instead of being followed.
            Fd next(openat(parent.fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (next.fd < 0) throw removeFailure(shown, osError(errno) + "; nothing was removed");
            parent = std::move(next);
        }
        name = parts.back();
    }
    struct stat parentSt {};
    if (fstat(parent.fd, &parentSt) != 0) throw removeFailure(shown, osError(errno));

    // A dry run over the whole tree, so a refusal that can be foreseen leaves everything in place.
    // Things may still change before the second pass, which is why a partial removal is reported
    // below.
    if (auto obstacle = findObstacle(parent.fd, parentSt, name, shown, 0))
        throw removeFailure(shown, obstacle->where + " cannot be removed: " + osError(obstacle->err) +
                                       "; nothing was removed");
    Removal removal;
    if (removeEntry(parent.fd, name, shown, 0, removal)) return;
    std::string what = removal.failure->where + ": " + osError(removal.failure->err) + "; ";
    if (removal.removed == 0) throw removeFailure(shown, what + "nothing was removed");
    what += std::to_string(removal.removed) + (removal.removed == 1 ? " entry was" : " entries were") +
            " removed before that";
    if (!removal.topNames.empty()) {
        what += ", among them";
        // Lists at most 20 names: of 23, three are summed up as "and 3 more". They are encoded
        // because a raw name may not be valid UTF-8.
        for (std::size_t i = 0; i < removal.topNames.size() && i < 20; ++i)
            what += (i ? ", " : " ") + encodeFileName(removal.topNames[i]);
        if (removal.topNames.size() > 20) what += " and " + std::to_string(removal.topNames.size() - 20) + " more";
    }
    throw removeFailure(shown, what);
}

bool isOwnTemporaryName(std::string_view name) {
    // The length comes first, since the fixed offsets below depend on it: the random part starts
    // at 8, the dash is at 24 and the check starts at 25.
    if (name.size() != kTempNameLength || !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return false;
    std::string_view random = name.substr(kTempPrefix.size(), 16), check = name.substr(kTempPrefix.size() + 17, 16);
    if (name[kTempPrefix.size() + 16] != '-' || !isLowerHex(random) || !isLowerHex(check)) return false;
    return check == temporaryCheck(random);
}

// Returns how many files it removed, 0 also for a folder it cannot open. It takes
// gTemporariesMutex itself, so a caller must not hold it.
std::size_t removeStaleTemporaries(const std::string& folder) {
    std::lock_guard lock(gTemporariesMutex);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return 0;
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    std::size_t removed = 0;
    uid_t me = geteuid();
    for (const auto& name : entryNames(dir)) {
        if (!isOwnTemporaryName(name) || gTemporariesInUse.count(childPath(folder, name))) continue;
        Fd fd(openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.fd < 0) continue;
        struct stat st {};
        // Ours: a plain file of this user with no other name; a writer in another process still
        // holds its lock, a killed one's lock is gone.
        if (fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || (me != 0 && st.st_uid != me) ||
            flock(fd.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        // The lock belongs to the opened file, not to its name. The name is looked up again so
        // that a file that has since taken it is not deleted.
        struct stat named {};
        if (fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
            named.st_dev == st.st_dev && unlinkat(dirFd, name.c_str(), 0) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

// The file comes back open, locked, registered and readable by its owner alone. The caller must
// hand it to releaseTemporary, whether the write went well or not.
TemporaryFile createTemporaryBeside(const std::string& target) {
    std::string folder = parentFolder(target);
    bool firstInFolder;
    {
        // The lock ends with this block, because the sweep takes the same mutex and would
        // otherwise block on it.
        std::lock_guard lock(gTemporariesMutex);
        firstInFolder = gFoldersCleaned.insert(folder).second;
    }
    // The first write into a folder clears what a killed run left there.
    if (firstInFolder) removeStaleTemporaries(folder);

    // Held from creation to registration, so a sweep in another thread cannot meet a new file that
    // is not yet in the set.
    std::lock_guard lock(gTemporariesMutex);
    for (int attempt = 0;; ++attempt) {
        std::string path = childPath(folder, temporaryName());
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // A taken name is tried again with a new one, up to 100 times; other errors throw at once.
        if (fd < 0 && errno == EEXIST && attempt < 100) continue;
        if (fd < 0) throw std::runtime_error(osError(errno));
        flock(fd, LOCK_EX);  // fresh file: nobody else holds it
        TemporaryFile temp{fd, path};
        gTemporariesInUse.insert(temp.path);
        return temp;
    }
}

// The name goes before the handle is closed, so the lock covers the file until then. Pass false
// for `removeFile` after a rename. The handle becomes -1 and is not closed twice.
void releaseTemporary(TemporaryFile& temp, bool removeFile) {
    std::lock_guard lock(gTemporariesMutex);
    if (removeFile) ::unlink(temp.path.c_str());
    if (temp.fd >= 0) ::close(temp.fd);
    gTemporariesInUse.erase(temp.path);
    temp.fd = -1;
}

// Writes into the existing file, which keeps its inode and so its hard links. The order matters:
// read the old text, call `beforeWrite`, store the journal, write, flush, drop the journal. A
// throw from `beforeWrite` leaves the target untouched.
void rewriteInPlace(const std::string& target, const std::string& content, const std::string& journalFolder,
                    const std::string& shown, const std::function<void(const std::string& old)>& beforeWrite) {
    auto failure = [&](const std::string& what) { return std::runtime_error("failed to write file " + shown + ": " + what); };
    // One at a time: a second rewrite of the same file must not copy a half-written first one.
    std::lock_guard lock(gRewriteMutex);
    // Opened without O_TRUNC, since the old content is still to be read. A link as the last name
    // is refused.
    Fd fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0) throw failure(osError(errno));
    struct stat st {};
    if (fstat(fd.fd, &st) != 0) throw failure(osError(errno));
    if (!S_ISREG(st.st_mode)) throw failure("not a regular file");
    std::string old;
    try {
        old = readRegularFile(fd.fd, shown);
    } catch (const std::exception& e) {
        throw failure(std::string("cannot keep a copy of the old content: ") + e.what());
    }
    if (beforeWrite) beforeWrite(old);

    std::error_code ec;
    // An error is not looked at here; without the folder, writing the journal fails and throws
    // before the target is changed.
    std::filesystem::create_directories(journalFolder, ec);
    std::string journal = childPath(journalFolder, randomHex() + std::string(kJournalSuffix));
    // The path is encoded because the JSON dump throws on invalid UTF-8. Device and inode let the
    // restore recognise this very file.
    nlohmann::json header = {{"path", encodeFileName(target)}, {"device", static_cast<std::uint64_t>(st.st_dev)},
                             {"inode", static_cast<std::uint64_t>(st.st_ino)}};
    try {
        writeJournal(journal, std::string(kJournalMagic) + header.dump() + "\n" + old);
    } catch (const std::exception& e) {
        throw failure(e.what());
    }

    // The system clears setuid and setgid on an ordinary write; a rewrite does the same (a
    // writer that is not the owner cannot, and then the system clears them itself).
    if (st.st_mode & (S_ISUID | S_ISGID)) (void)fchmod(fd.fd, st.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    // Writing comes before cutting: 4 new bytes over 10 old ones leave 6 behind, which ftruncate
    // removes.
    int err = writeAllAt(fd.fd, content);
    if (!err && ftruncate(fd.fd, static_cast<off_t>(content.size())) != 0) err = errno;
    // The new text must be on disk before the journal goes, or a power cut could lose both.
    if (!err && fsync(fd.fd) != 0) err = errno;
    if (err) {
        // Put the old text back now; if even that fails, the journal does it at the next start.
        if (writeAllAt(fd.fd, old) == 0 && ftruncate(fd.fd, static_cast<off_t>(old.size())) == 0 && fsync(fd.fd) == 0) {
            ::unlink(journal.c_str());
            syncFolder(journalFolder);
        }
        throw failure(osError(err));
    }
    ::unlink(journal.c_str());
    syncFolder(journalFolder);
}

// Returns how many files got their old text back. It takes no lock and treats each journal as an
// interrupted rewrite, so it belongs before the first rewriteInPlace on this folder.
std::size_t restoreUnfinishedRewrites(const std::string& journalFolder) {
    DIR* dir = opendir(journalFolder.c_str());
    if (!dir) return 0;
    auto names = entryNames(dir);
    closedir(dir);
    std::size_t restored = 0;
    for (const auto& name : names) {
        // Names with a leading dot include the temporary files of writeJournal, which may be
        // incomplete.
        if (name.front() == '.' || !std::string_view(name).ends_with(kJournalSuffix)) continue;
        std::string journal = childPath(journalFolder, name);
        try {
            std::string record = readRegularFile(journal, journal);
            // The header is one line, as dump puts no line break into it, so the first newline
            // after the magic ends it. The old content behind it may hold newlines of its own.
            auto newline = record.find('\n', kJournalMagic.size());
            if (!record.starts_with(kJournalMagic) || newline == std::string::npos) continue;  // not one of ours
            nlohmann::json header = nlohmann::json::parse(record.substr(kJournalMagic.size(), newline - kJournalMagic.size()));
            std::string target = decodeFileName(header.at("path").get<std::string>());
            std::string_view old = std::string_view(record).substr(newline + 1);
            Fd fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            struct stat st {};
            // Only the same file: if it went or another took its name, there is nothing to put back.
            if (fd.fd >= 0 && fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uint64_t>(st.st_dev) == header.at("device").get<std::uint64_t>() &&
                static_cast<std::uint64_t>(st.st_ino) == header.at("inode").get<std::uint64_t>()) {
                // Writing the old text again does no harm, so a restore that was itself cut short
                // can simply be repeated from the journal.
                if (writeAllAt(fd.fd, old) != 0 || ftruncate(fd.fd, static_cast<off_t>(old.size())) != 0 ||
                    fsync(fd.fd) != 0)
                    continue;  // kept for the next start
                ++restored;
                std::fprintf(stderr, "lyrova: put back the old content of %s: its rewrite did not finish\n",
                             encodeFileName(target).c_str());
            }
            ::unlink(journal.c_str());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lyrova: unfinished rewrite %s left as it is: %s\n", journal.c_str(), e.what());
        }
    }
    if (restored) syncFolder(journalFolder);
    return restored;
}

}  // namespace lyrova
