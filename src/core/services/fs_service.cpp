// File-system commands. Every path must be absolute, free of NUL bytes and "..", and
// inside the grant's file-system scope; writes replace files atomically and land where a
// link points; recursive removal is kept to the program's own data folders, checked by
// the real folders on the way.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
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

    // The root and the home folder are never changed, whatever the path's text says. `resolved` is
    // the path's resolvedParentPath when the caller has it already.
    void refuseProtected(const std::string& path, const std::string& shown,
                         const std::optional<std::string>* resolved = nullptr) const {
        bool isProtected = path == "/" || path == folders.home || (!realHome.empty() && path == realHome);
        if (!isProtected) {
            std::optional<std::string> own = resolved ? std::nullopt : resolvedParentPath(path);
            const std::optional<std::string>& r = resolved ? *resolved : own;
            if (r) isProtected = *r == "/" || *r == folders.home || *r == realHome;
        }
        if (isProtected) throw std::runtime_error("refusing to change " + shown);
    }

    bool scopeAllows(const Access& access, const std::string& path) const {
        std::vector<const acl::Scope*> scopes = access.commandScopes;
        if (access.globalScope) scopes.push_back(access.globalScope);
        return acl::scopeAllows(scopes, "path", path, resolver());
    }

    // Returns the cleaned path (as bytes on disk) or throws with the reason. `resolvedOut`, when
    // given, gets the path's resolvedParentPath, so a caller never resolves the same text twice.
    std::string checkPath(const std::string& raw, const Access& access, bool changesDisk,
                          std::optional<std::string>* resolvedOut = nullptr) const {
        // The escapes go first: every check below sees the bytes the system will see.
        std::string decoded = decodeFileName(raw);
        // Before anything else: the system sees a NUL byte as the end of the path.
        if (decoded.find('\0') != std::string::npos) throw std::runtime_error("path must not contain a NUL byte");
        if (decoded.empty() || decoded.front() != '/') throw std::runtime_error("path must be absolute: " + raw);
        if (pathHasParentComponent(decoded)) throw std::runtime_error("path must not contain '..': " + raw);
        std::string path = normalizePath(decoded);
        if (!scopeAllows(access, path)) throw std::runtime_error("forbidden path: " + raw);
        // The scope holds for where the path really leads, too.
        std::optional<std::string> resolved = resolvedParentPath(path);
        if (resolved && *resolved != path && !scopeAllows(access, *resolved)) throw std::runtime_error("forbidden path: " + raw);
        if (changesDisk) refuseProtected(path, path, &resolved);
        if (resolvedOut) *resolvedOut = std::move(resolved);
        return path;
    }

    static bool flag(const Call& call, const char* key) {
        auto options = call.args.find("options");
        if (options == call.args.end() || !options->is_object()) return false;
        auto it = options->find(key);
        return it != options->end() && it->is_boolean() && it->get<bool>();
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
        std::string path = checkPath(requireString(call, "path"), access, false);
        return Answer::raw(readRegularFile(path, path));
    }

    // Where a write really lands: through every link, so the link itself stays. `resolved` is the
    // path's resolvedParentPath, the answer when the path itself is no link. `direct` tells whether
    // it was: then the target's last component is no link either and the target is resolved whole.
    static std::string writeTarget(const std::string& path, const std::optional<std::string>& resolved, bool& direct) {
        std::string p = path;
        for (int hops = 0; hops < 40; ++hops) {
            struct stat st {};
            if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
                direct = hops == 0;
                if (direct) return resolved ? *resolved : p;
                auto r = resolvedParentPath(p);
                return r ? *r : p;
            }
            std::vector<char> buffer(PATH_MAX + 1);
            ssize_t n = ::readlink(p.c_str(), buffer.data(), buffer.size() - 1);
            if (n <= 0) throw std::runtime_error("failed to write file " + path + ": " + osError(errno));
            std::string link(buffer.data(), static_cast<std::size_t>(n));
            p = normalizePath(link.front() == '/' ? link : parentOf(p) + "/" + link);
        }
        throw std::runtime_error("failed to write file " + path + ": " + osError(ELOOP));
    }

    std::string journalFolder() const { return folders.appLocalData + "/unfinished-rewrites"; }

    // The file's bytes as the caller last read them: size and FNV-1a 64 hash.
    struct Expected {
        std::uint64_t size = 0;
        std::string hash;
        bool matches(const std::string& bytes) const { return bytes.size() == size && fnv1a64Hex(bytes) == hash; }
    };

    Answer writeTextFile(const Call& call, const Access& access) const {
        auto header = call.headers.find("path");
        if (header == call.headers.end()) throw std::runtime_error("missing file path header");
        if (!call.body) throw std::runtime_error("the text must come as the raw request body");
        std::optional<std::string> resolvedPath;
        std::string path = checkPath(percentDecode(header->second), access, true, &resolvedPath);
        auto refused = [&](const std::string& why) { return std::runtime_error("failed to write file " + path + ": " + why); };
        json options = json::object();
        if (auto o = call.headers.find("options"); o != call.headers.end()) {
            json parsed = parseJsonBounded(o->second);
            if (parsed.is_object()) options = std::move(parsed);  // unreadable options: the defaults
            // ... except that a condition of the write is never dropped silently.
            else if (o->second.find("\"within\"") != std::string::npos || o->second.find("\"expect\"") != std::string::npos)
                throw refused("unreadable options");
        }
        auto option = [&](const char* key, bool fallback) {
            auto it = options.find(key);
            return it != options.end() && it->is_boolean() ? it->get<bool>() : fallback;
        };
        bool append = option("append", false), create = option("create", true), createNew = option("createNew", false);
        std::optional<std::string> within;
        if (auto w = options.find("within"); w != options.end()) {
            std::string folder = w->is_string() ? decodeFileName(w->get<std::string>()) : std::string();
            if (folder.empty() || folder.front() != '/' || folder.find('\0') != std::string::npos || pathHasParentComponent(folder))
                throw refused("the option within needs an absolute folder path");
            within = realPath(folder);
            if (!within) throw refused(path + " lies outside the folder " + w->get<std::string>() + ", which does not exist");
        }
        std::optional<Expected> expected;
        if (auto e = options.find("expect"); e != options.end()) {
            auto size = e->is_object() ? e->find("size") : e->end();
            auto hash = e->is_object() ? e->find("fnv1a64") : e->end();
            bool good = e->is_object() && size != e->end() && size->is_number_unsigned() && hash != e->end() &&
                        hash->is_string() && hash->get_ref<const std::string&>().size() == 16 &&
                        std::all_of(hash->get_ref<const std::string&>().begin(), hash->get_ref<const std::string&>().end(),
                                    [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
            if (!good) throw refused("the option expect needs a byte count \"size\" and 16 lowercase hex digits \"fnv1a64\"");
            expected = Expected{size->get<std::uint64_t>(), hash->get<std::string>()};
        }

        struct stat linkStat {};
        bool named = ::lstat(path.c_str(), &linkStat) == 0;
        bool direct = false;
        std::string target = writeTarget(path, resolvedPath, direct);
        // A path that is no link lands on its own resolved form, which checkPath has refused already if protected.
        if (!direct) refuseProtected(target, path);
        struct stat st {};
        bool exists = ::stat(target.c_str(), &st) == 0;
        auto fail = [&](int err) { return refused(osError(err)); };
        if (exists && S_ISDIR(st.st_mode)) throw fail(EISDIR);
        // A FIFO, a socket or a device is never replaced by a file.
        if (exists && !S_ISREG(st.st_mode)) throw refused("not a regular file");
        if (createNew && (exists || named)) throw fail(EEXIST);
        if (!create && !createNew && !exists) throw fail(ENOENT);
        if (within) {
            // A target reached without a link is resolved already: its folders by checkPath, its name is no link.
            auto resolved = direct && resolvedPath ? resolvedPath : exists ? realPath(target) : resolvedParentPath(target);
            if (!resolved || !pathIsWithin(*resolved, *within)) throw refused(path + " lies outside the folder " + *within);
        }
        // Renaming over a file needs only the folder's permission: ask the file itself.
        if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw fail(errno);
        auto stillAsRead = [&](const std::string& current) {
            if (expected && !expected->matches(current)) throw refused("the file changed since it was read");
        };
        if (expected && !exists) throw refused("the file changed since it was read (it is gone)");
        std::string content = append && exists ? readRegularFile(target, path) + *call.body : *call.body;
        std::function<void()> beforeRename;
        if (expected)
            beforeRename = [&] {
                std::string current;
                try {
                    current = readRegularFile(target, path);
                } catch (const std::exception&) {
                    throw refused("the file changed since it was read");
                }
                stillAsRead(current);
            };
        if (!exists) {
            mode_t mode = 0666;
            if (auto m = options.find("mode"); m != options.end() && m->is_number_unsigned())
                mode = m->get<unsigned>() & 0777;  // permission bits only: never setuid, setgid or sticky
            writeAtomically(target, content, mode & ~processUmask(), std::nullopt, path, beforeRename);
        } else if (st.st_nlink > 1 ||
                   !writeAtomically(target, content, st.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID), st, path, beforeRename)) {
            // A hard link, or an owner this process cannot give a new file: rewrite the file itself,
            // with a copy of the old content that the next start puts back if this does not finish.
            rewriteInPlace(target, content, journalFolder(), path, expected ? std::function<void(const std::string&)>(stillAsRead) : nullptr);
        }
        return Answer::ok(nullptr);
    }

    // Temporary file in the same folder, flushed, then renamed over the target. False (and
    // nothing changed) when the old file's owner cannot be kept.
    static bool writeAtomically(const std::string& target, const std::string& content, mode_t mode,
                                const std::optional<struct stat>& old, const std::string& shown,
                                const std::function<void()>& beforeRename) {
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
        if (beforeRename) {
            try {
                beforeRename();
            } catch (...) {
                releaseTemporary(temp, true);
                throw;
            }
        }
        // Renamed while still open and locked, so no clean-up can take it first.
        if (::rename(temp.path.c_str(), target.c_str()) != 0) fail(errno);
        releaseTemporary(temp, false);
        return true;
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
        if (flag(call, "recursive")) {
            std::optional<std::string> own;
            for (const auto& folder : folders.ownDataFolders()) {
                struct stat ls {};
                if (::lstat(folder.c_str(), &ls) != 0) continue;
                auto real = realPath(folder);
                if (!real) continue;
                bool inside = pathIsWithin(path, folder) || pathIsWithin(*resolved, *real);
                // A data folder that is a link could lead anywhere.
                if (S_ISLNK(ls.st_mode) && inside && *resolved != folder)
                    throw std::runtime_error("recursive removal refused: the program's data folder " + folder + " is a link");
                if (!S_ISLNK(ls.st_mode) && pathIsWithin(*resolved, *real) && (!own || real->size() < own->size())) own = *real;
            }
            if (!own)
                throw std::runtime_error("recursive removal is only allowed inside the program's own data folders: " + path);
            removeTreeInside(*own, *resolved, path);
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
    // A rewrite in place that a kill interrupted gets its old content back.
    restoreUnfinishedRewrites(state->journalFolder());
    removeStaleTemporaries(state->journalFolder());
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
