// File-system commands. Every path must be absolute, free of ".." and inside the
// grant's file-system scope; writes replace files atomically; recursive removal is
// kept to the program's own data folders.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/services/services.hpp"

namespace lyrova {

namespace {

namespace fs = std::filesystem;

std::string osError(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

struct FsService {
    UserFolders folders;

    acl::VariableResolver resolver() const {
        return [this](std::string_view v) { return folders.byVariable(v); };
    }

    // Returns the cleaned path or throws with the reason.
    std::string checkPath(const std::string& raw, const Access& access, bool changesDisk) const {
        if (raw.empty() || raw.front() != '/') throw std::runtime_error("path must be absolute: " + raw);
        if (pathHasParentComponent(raw)) throw std::runtime_error("path must not contain '..': " + raw);
        std::string path = normalizePath(raw);
        std::vector<const acl::Scope*> scopes = access.commandScopes;
        if (access.globalScope) scopes.push_back(access.globalScope);
        if (!acl::scopeAllows(scopes, "path", path, resolver()))
            throw std::runtime_error("forbidden path: " + raw);
        if (changesDisk && (path == "/" || path == folders.home))
            throw std::runtime_error("refusing to change " + path);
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
            // Names that are not UTF-8 are sent with replacement characters, never dropped or fatal.
            entries.push_back({{"name", name},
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

    Answer writeTextFile(const Call& call, const Access& access) const {
        auto header = call.headers.find("path");
        if (header == call.headers.end()) throw std::runtime_error("missing file path header");
        if (!call.body) throw std::runtime_error("the text must come as the raw request body");
        std::string path = checkPath(percentDecode(header->second), access, true);
        json options = json::object();
        if (auto o = call.headers.find("options"); o != call.headers.end()) {
            json parsed = json::parse(o->second, nullptr, false);
            if (parsed.is_object()) options = std::move(parsed);  // unreadable options: the defaults
        }
        auto option = [&](const char* key, bool fallback) {
            auto it = options.find(key);
            return it != options.end() && it->is_boolean() ? it->get<bool>() : fallback;
        };
        bool append = option("append", false), create = option("create", true), createNew = option("createNew", false);
        struct stat st {};
        bool exists = ::stat(path.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) throw std::runtime_error("failed to write file " + path + ": " + osError(EISDIR));
        if (createNew && exists) throw std::runtime_error("failed to write file " + path + ": " + osError(EEXIST));
        if (!create && !createNew && !exists) throw std::runtime_error("failed to write file " + path + ": " + osError(ENOENT));
        std::string content = append && exists ? readWhole(path) + *call.body : *call.body;
        mode_t mode = exists ? (st.st_mode & 07777) : 0;
        if (!exists) {
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
            if (auto m = options.find("mode"); m != options.end() && m->is_number_unsigned()) mode = m->get<unsigned>() & 07777;
        }
        writeAtomically(path, content, mode);
        return Answer::ok(nullptr);
    }

    // Temporary file in the same folder, flushed, then renamed over the target.
    static void writeAtomically(const std::string& path, const std::string& content, mode_t mode) {
        auto slash = path.rfind('/');
        std::string folder = slash == 0 ? "/" : path.substr(0, slash);
        std::string temp = folder + (folder == "/" ? "" : "/") + "." + path.substr(slash + 1) + ".lyrova-XXXXXX";
        std::vector<char> name(temp.begin(), temp.end());
        name.push_back('\0');
        int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("failed to write file " + path + ": " + osError(errno));
        auto fail = [&](int err) {
            ::close(fd);
            ::unlink(name.data());
            throw std::runtime_error("failed to write file " + path + ": " + osError(err));
        };
        std::size_t done = 0;
        while (done < content.size()) {
            ssize_t n = ::write(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail(errno);
            done += static_cast<std::size_t>(n);
        }
        if (fchmod(fd, mode) != 0 || fsync(fd) != 0) fail(errno);
        if (::close(fd) != 0) {
            int err = errno;
            ::unlink(name.data());
            throw std::runtime_error("failed to write file " + path + ": " + osError(err));
        }
        if (::rename(name.data(), path.c_str()) != 0) {
            int err = errno;
            ::unlink(name.data());
            throw std::runtime_error("failed to write file " + path + ": " + osError(err));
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
        std::error_code ec;
        if (flag(call, "recursive")) {
            bool own = false;
            for (const auto& folder : folders.ownDataFolders()) own = own || pathIsWithin(path, folder);
            if (!own)
                throw std::runtime_error("recursive removal is only allowed inside the program's own data folders: " + path);
            if (!fs::exists(fs::symlink_status(path, ec)))
                throw std::runtime_error("failed to remove " + path + ": " + osError(ENOENT));
            fs::remove_all(path, ec);  // does not follow links to folders
        } else if (!fs::remove(path, ec) && !ec) {
            throw std::runtime_error("failed to remove " + path + ": " + osError(ENOENT));
        }
        if (ec) throw std::runtime_error("failed to remove " + path + ": " + ec.message());
        return Answer::ok(nullptr);
    }
};

}  // namespace

std::shared_ptr<Service> makeFsService(const UserFolders& folders) {
    auto state = std::make_shared<FsService>(FsService{folders});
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

}  // namespace lyrova
