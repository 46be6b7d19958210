#include "core/path_safety.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

namespace lyrova {

namespace {

constexpr char32_t kEscapeBase = 0x10FE00;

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
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
    else return 0;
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
std::set<std::string> gFoldersCleaned;

int removeAt(int dirFd, const char* name, int depth) {
    if (depth > 4096) return ELOOP;
    struct stat st {};
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return unlinkat(dirFd, name, 0) == 0 || errno == ENOENT ? 0 : errno;
    int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int err = errno;
        ::close(fd);
        return err;
    }
    int firstError = 0;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        int err = removeAt(fd, e->d_name, depth + 1);
        if (err && err != ENOENT && !firstError) firstError = err;
    }
    closedir(dir);
    if (firstError) return firstError;
    return unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT ? 0 : errno;
}

}  // namespace

std::string encodeFileName(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        std::size_t len = utf8At(bytes, i, cp);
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

std::optional<std::string> realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string out = resolved;
    std::free(resolved);
    return out;
}

std::optional<std::string> resolvedParentPath(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    std::string name = path.substr(slash + 1);
    if (name.empty()) return realPath(path.empty() ? "/" : path);
    auto parent = realPath(slash == 0 ? "/" : path.substr(0, slash));
    if (!parent) return std::nullopt;
    return (*parent == "/" ? "" : *parent) + "/" + name;
}

void removeTreeNoFollow(const std::string& folder, const std::string& name) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("failed to remove " + folder + "/" + name + ": " + osError(errno));
    int err = removeAt(fd, name.c_str(), 0);
    ::close(fd);
    if (err) throw std::runtime_error("failed to remove " + folder + "/" + name + ": " + osError(err));
}

bool isOwnTemporaryName(std::string_view name) {
    static constexpr std::string_view kMark = ".lyrova-";
    if (name.size() < 1 + 1 + kMark.size() + 6 || name.front() != '.') return false;
    std::string_view tail = name.substr(name.size() - 6);
    for (char c : tail)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return name.substr(name.size() - 6 - kMark.size(), kMark.size()) == kMark;
}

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
    std::string prefix = folder == "/" ? "/" : folder + "/";
    while (dirent* e = readdir(dir)) {
        if (!isOwnTemporaryName(e->d_name) || gTemporariesInUse.count(prefix + e->d_name)) continue;
        int fd = openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A writer in another process still holds its lock; a killed one's lock is gone.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat named {};
            if (fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
                named.st_dev == st.st_dev && unlinkat(dirFd, e->d_name, 0) == 0)
                ++removed;
        }
        ::close(fd);
    }
    closedir(dir);
    return removed;
}

TemporaryFile createTemporaryBeside(const std::string& target) {
    auto slash = target.rfind('/');
    std::string folder = slash == 0 ? "/" : target.substr(0, slash);
    bool firstInFolder;
    {
        std::lock_guard lock(gTemporariesMutex);
        firstInFolder = gFoldersCleaned.insert(folder).second;
    }
    // The first write into a folder clears what a killed run left there.
    if (firstInFolder) removeStaleTemporaries(folder);

    std::string pattern = folder + (folder == "/" ? "" : "/") + "." + target.substr(slash + 1) + ".lyrova-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    std::lock_guard lock(gTemporariesMutex);
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(osError(errno));
    flock(fd, LOCK_EX);  // fresh file: nobody else holds it
    TemporaryFile temp{fd, name.data()};
    gTemporariesInUse.insert(temp.path);
    return temp;
}

void releaseTemporary(TemporaryFile& temp, bool removeFile) {
    std::lock_guard lock(gTemporariesMutex);
    if (removeFile) ::unlink(temp.path.c_str());
    if (temp.fd >= 0) ::close(temp.fd);
    gTemporariesInUse.erase(temp.path);
    temp.fd = -1;
}

}  // namespace lyrova
