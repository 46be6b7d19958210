// File-system commands. Every path must be absolute, free of NUL bytes and "..", and
// inside the grant's file-system scope; writes replace files atomically and land where a
// link points; recursive removal is kept to the program's own data folders, checked by
// the real folders on the way.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/path_safety.hpp"
#include "core/services/services.hpp"

namespace lyrova {

namespace {

namespace fs = std::filesystem;

std::string osError(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

// Read once at start: changing the process's umask to read it races with other threads.
mode_t processUmask() {
    static const mode_t mask = [] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

struct FsService {
    UserFolders folders;
    std::string realHome;

    acl::VariableResolver resolver() const {
        return [this](std::string_view v) { return folders.byVariable(v); };
    }

    // The root and the home folder are never changed, whatever the path's text says.
    void refuseProtected(const std::string& path, const std::string& shown) const {
        bool isProtected = path == "/" || path == folders.home || (!realHome.empty() && path == realHome);
        if (!isProtected)
            if (auto resolved = resolvedParentPath(path))
                isProtected = *resolved == "/" || *resolved == folders.home || *resolved == realHome;
        if (isProtected) throw std::runtime_error("refusing to change " + shown);
    }

    // Returns the cleaned path (as bytes on disk) or throws with the reason.
    std::string checkPath(const std::string& raw, const Access& access, bool changesDisk) const {
        // Before anything else: the system sees a NUL byte as the end of the path.
        if (raw.find('\0') != std::string::npos) throw std::runtime_error("path must not contain a NUL byte");
        if (raw.empty() || raw.front() != '/') throw std::runtime_error("path must be absolute: " + raw);
        if (pathHasParentComponent(raw)) throw std::runtime_error("path must not contain '..': " + raw);
        std::string path = normalizePath(decodeFileName(raw));
        std::vector<const acl::Scope*> scopes = access.commandScopes;
        if (access.globalScope) scopes.push_back(access.globalScope);
        if (!acl::scopeAllows(scopes, "path", path, resolver()))
            throw std::runtime_error("forbidden path: " + raw);
        if (changesDisk) refuseProtected(path, path);
        return path;
    }

    static bool flag(const Call& call, const char* key) {
        auto options = call.args.find("options");
        if (options == call.args.end() || !options->is_object()) return false;
        auto it = options->find(key);
        return it != options->end() && it->is_boolean() && it->get<bool>();
    }

    static std::string readWhole(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("failed to open file " + path + ": " + osError(errno));
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            throw std::runtime_error("failed to read file " + path + ": " + osError(EISDIR));
        }
        std::string out;
        out.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int err = errno;
                ::close(fd);
                throw std::runtime_error("failed to read file " + path + ": " + osError(err));
            }
            if (n == 0) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return out;
    }

    Answer readDir(const Call& call, const Access& access) const {
        std::string path = checkPath(requireString(call, "path"), access, false);
        DIR* dir = opendir(path.c_str());
        if (!dir) throw std::runtime_error("failed to read directory " + path + ": " + osError(errno));
        json entries = json::array();
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            bool known = fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
            // Any bytes: a name that is not UTF-8 is escaped so the page can open it again.
            entries.push_back({{"name", encodeFileName(name)},
                               {"isDirectory", known && S_ISDIR(st.st_mode)},
                               {"isFile", known && S_ISREG(st.st_mode)},
                               {"isSymlink", known && S_ISLNK(st.st_mode)}});
        }
        closedir(dir);
        return Answer::ok(std::move(entries));
    }

    Answer readFile(const Call& call, const Access& access) const {
        return Answer::raw(readWhole(checkPath(requireString(call, "path"), access, false)));
    }

    // Where a write really lands: through every link, so the link itself stays.
    static std::string writeTarget(const std::string& path) {
        std::string p = path;
        for (int hops = 0; hops < 40; ++hops) {
            struct stat st {};
            if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
                auto resolved = resolvedParentPath(p);
                return resolved ? *resolved : p;
            }
            std::vector<char> buffer(PATH_MAX + 1);
            ssize_t n = ::readlink(p.c_str(), buffer.data(), buffer.size() - 1);
            if (n <= 0) throw std::runtime_error("failed to write file " + path + ": " + osError(errno));
            std::string link(buffer.data(), static_cast<std::size_t>(n));
            p = normalizePath(link.front() == '/' ? link : parentOf(p) + "/" + link);
        }
        throw std::runtime_error("failed to write file " + path + ": " + osError(ELOOP));
    }

    Answer writeTextFile(const Call& call, const Access& access) const {
        auto header = call.headers.find("path");
        if (header == call.headers.end()) throw std::runtime_error("missing file path header");
        if (!call.body) throw std::runtime_error("the text must come as the raw request body");
        std::string path = checkPath(percentDecode(header->second), access, true);
        json options = json::object();
        if (auto o = call.headers.find("options"); o != call.headers.end()) {
            json parsed = parseJsonBounded(o->second);
            if (parsed.is_object()) options = std::move(parsed);  // unreadable options: the defaults
        }
        auto option = [&](const char* key, bool fallback) {
            auto it = options.find(key);
            return it != options.end() && it->is_boolean() ? it->get<bool>() : fallback;
        };
        bool append = option("append", false), create = option("create", true), createNew = option("createNew", false);
        struct stat linkStat {};
        bool named = ::lstat(path.c_str(), &linkStat) == 0;
        std::string target = writeTarget(path);
        refuseProtected(target, path);
        struct stat st {};
        bool exists = ::stat(target.c_str(), &st) == 0;
        auto fail = [&](int err) { return std::runtime_error("failed to write file " + path + ": " + osError(err)); };
        if (exists && S_ISDIR(st.st_mode)) throw fail(EISDIR);
        if (createNew && (exists || named)) throw fail(EEXIST);
        if (!create && !createNew && !exists) throw fail(ENOENT);
        // Renaming over a file needs only the folder's permission: ask the file itself.
        if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw fail(errno);
        std::string content = append && exists ? readWhole(target) + *call.body : *call.body;
        if (!exists) {
            mode_t mode = 0666;
            if (auto m = options.find("mode"); m != options.end() && m->is_number_unsigned())
                mode = m->get<unsigned>() & 0777;  // permission bits only: never setuid, setgid or sticky
            writeAtomically(target, content, mode & ~processUmask(), std::nullopt, path);
        } else if (st.st_nlink > 1 || !writeAtomically(target, content, st.st_mode & 07777, st, path)) {
            // A hard link, or an owner this process cannot give a new file: rewrite the file itself.
            writeInPlace(target, content, path);
        }
        return Answer::ok(nullptr);
    }

    // Temporary file in the same folder, flushed, then renamed over the target. False (and
    // nothing changed) when the old file's owner cannot be kept.
    static bool writeAtomically(const std::string& target, const std::string& content, mode_t mode,
                                const std::optional<struct stat>& old, const std::string& shown) {
        TemporaryFile temp;
        try {
            temp = createTemporaryBeside(target);
        } catch (const std::exception& e) {
            throw std::runtime_error("failed to write file " + shown + ": " + e.what());
        }
        auto fail = [&](int err) {
            releaseTemporary(temp, true);
            throw std::runtime_error("failed to write file " + shown + ": " + osError(err));
        };
        if (old && (old->st_uid != geteuid() || old->st_gid != getegid()) &&
            fchown(temp.fd, old->st_uid, old->st_gid) != 0) {
            releaseTemporary(temp, true);
            return false;
        }
        std::size_t done = 0;
        while (done < content.size()) {
            ssize_t n = ::write(temp.fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(errno);
            done += static_cast<std::size_t>(n);
        }
        if (fchmod(temp.fd, mode) != 0 || fsync(temp.fd) != 0) fail(errno);
        // Renamed while still open and locked, so no clean-up can take it first.
        if (::rename(temp.path.c_str(), target.c_str()) != 0) fail(errno);
        releaseTemporary(temp, false);
        return true;
    }

    static void writeInPlace(const std::string& target, const std::string& content, const std::string& shown) {
        int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        auto fail = [&](int err) {
            if (fd >= 0) ::close(fd);
            throw std::runtime_error("failed to write file " + shown + ": " + osError(err));
        };
        if (fd < 0) fail(errno);
        std::size_t done = 0;
        while (done < content.size()) {
            ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(errno);
            done += static_cast<std::size_t>(n);
        }
        if (ftruncate(fd, static_cast<off_t>(content.size())) != 0 || fsync(fd) != 0) fail(errno);
        if (::close(fd) != 0) {
            fd = -1;
            fail(errno);
        }
    }

    Answer exists(const Call& call, const Access& access) const {
        std::string path = checkPath(requireString(call, "path"), access, false);
        struct stat st {};
        return Answer::ok(::stat(path.c_str(), &st) == 0);
    }

    Answer mkdir(const Call& call, const Access& access) const {
        std::string path = checkPath(requireString(call, "path"), access, true);
        std::error_code ec;
        if (flag(call, "recursive")) {
            fs::create_directories(path, ec);
        } else if (::mkdir(path.c_str(), 0777) != 0) {
            throw std::runtime_error("failed to create directory " + path + ": " + osError(errno));
        }
        if (ec) throw std::runtime_error("failed to create directory " + path + ": " + ec.message());
        return Answer::ok(nullptr);
    }

    Answer remove(const Call& call, const Access& access) const {
        std::string path = checkPath(requireString(call, "path"), access, true);
        // Checked and removed by what the folders on the way really are; the last component
        // itself stays as it is, so a link is removed and never followed.
        auto resolved = resolvedParentPath(path);
        struct stat st {};
        if (!resolved || ::lstat(resolved->c_str(), &st) != 0)
            throw std::runtime_error("failed to remove " + path + ": " + osError(ENOENT));
        std::string parent = parentOf(*resolved), name = resolved->substr(resolved->rfind('/') + 1);
        if (flag(call, "recursive")) {
            bool own = false;
            for (const auto& folder : folders.ownDataFolders())
                if (auto real = realPath(folder)) own = own || pathIsWithin(*resolved, *real);
            if (!own)
                throw std::runtime_error("recursive removal is only allowed inside the program's own data folders: " + path);
            removeTreeNoFollow(parent, name);
        } else if (::unlinkat(AT_FDCWD, resolved->c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
            throw std::runtime_error("failed to remove " + path + ": " + osError(errno));
        }
        return Answer::ok(nullptr);
    }
};

}  // namespace

std::shared_ptr<Service> makeFsService(const UserFolders& folders) {
    processUmask();
    auto real = realPath(folders.home);
    auto state = std::make_shared<FsService>(FsService{folders, real ? *real : std::string()});
    // What a killed run left in the program's own folders goes at start.
    for (const auto& folder : folders.ownDataFolders()) removeStaleTemporaries(folder);
    auto service = std::make_shared<TableService>();
    auto add = [&](const char* name, Answer (FsService::*method)(const Call&, const Access&) const) {
        service->add(name, syncHandler(Runs::Worker, [state, method](const Call& c, const Access& a) {
                         return ((*state).*method)(c, a);
                     }));
    };
    add("read_dir", &FsService::readDir);
    add("read_file", &FsService::readFile);
    add("read_text_file", &FsService::readFile);  // bytes; the page decodes them
    add("write_text_file", &FsService::writeTextFile);
    add("exists", &FsService::exists);
    add("mkdir", &FsService::mkdir);
    add("remove", &FsService::remove);
    return service;
}

std::string checkFsPath(const UserFolders& folders, const std::string& raw, const Access& access, bool changesDisk) {
    return FsService{folders}.checkPath(raw, access, changesDisk);
}

acl::FolderScopeCheck fsFolderScope(const UserFolders& folders, const std::string& folder, const Access& access) {
    std::vector<const acl::Scope*> scopes = access.commandScopes;
    if (access.globalScope) scopes.push_back(access.globalScope);
    return acl::FolderScopeCheck(scopes, folder, FsService{folders}.resolver());
}

}  // namespace lyrova
