// One call per library folder: the listing and the kept files' texts, under the file-system
// service's own path checks, bounded in bytes per call.
#include "core/services/library_batch.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/path_safety.hpp"
#include "core/services/services.hpp"

namespace lyrova {

namespace {

std::string osError(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

void putU32(std::string& out, std::size_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; i++) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint32_t getU32(std::string_view bytes, std::size_t& at) {
    if (at > bytes.size() || bytes.size() - at < 4) throw std::runtime_error("truncated library folder answer");
    std::uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return v;
}

std::string_view take(std::string_view bytes, std::size_t& at, std::size_t n) {
    if (at > bytes.size() || bytes.size() - at < n) throw std::runtime_error("truncated library folder answer");
    auto part = bytes.substr(at, n);
    at += n;
    return part;
}

std::string asciiLowerName(std::string_view name) { return asciiLower(name); }

std::vector<std::string> extensionList(const Call& call) {
    auto it = call.args.find("extensions");
    if (it == call.args.end() || it->is_null()) return {};
    if (!it->is_array()) throw argumentError(call, "extensions", "expected a sequence");
    std::vector<std::string> out;
    for (const auto& item : *it) {
        if (!item.is_string()) throw argumentError(call, "extensions", "expected a sequence of strings");
        if (!item.get_ref<const std::string&>().empty()) out.push_back(asciiLower(item.get<std::string>()));
    }
    return out;
}

std::size_t byteBound(const Call& call) {
    auto it = call.args.find("maxBytes");
    if (it == call.args.end() || it->is_null()) return kLibraryFolderTextBound;
    if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<long long>() >= 0))
        throw argumentError(call, "maxBytes", "expected a byte count");
    return std::min<std::size_t>(it->get<unsigned long long>(), kLibraryFolderTextBound);
}

bool wanted(const std::string& name, const std::vector<std::string>& extensions) {
    if (name.empty() || name.front() == '.') return false;
    std::string lower = asciiLowerName(name);
    for (const auto& ext : extensions)
        if (lower.ends_with(ext)) return true;
    return false;
}

// Reads a file the way the whole-file read does, within `room` bytes; a FIFO or device
// never blocks the worker.
void readText(const std::string& path, std::size_t room, LibraryFolderEntry& entry) {
    auto fail = [&](std::string text) {
        entry.text = LibraryFolderEntry::Unreadable;
        entry.payload = std::move(text);
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail("failed to open file " + path + ": " + osError(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return fail("failed to read file " + path + ": " + osError(err));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail("failed to read file " + path + ": " + osError(EISDIR));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("failed to read file " + path + ": not a regular file");
    }
    if (static_cast<std::size_t>(st.st_size) > room) {
        ::close(fd);
        entry.text = LibraryFolderEntry::OverBound;
        return;
    }
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) {
            if (out.size() > room) break;  // it grew past the bound while being read
            out.resize(std::min(room + 1, out.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            return fail("failed to read file " + path + ": " + osError(err));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > room) {
        entry.text = LibraryFolderEntry::OverBound;
        return;
    }
    out.resize(done);
    entry.text = LibraryFolderEntry::Included;
    entry.payload = std::move(out);
}

Answer readLibraryFolder(const Call& call, const Access& access, const UserFolders& folders) {
    std::string raw = requireString(call, "path");
    std::vector<std::string> extensions = extensionList(call);
    std::size_t room = byteBound(call);
    // The checks refuse a NUL byte first and decode the escaped bytes of a name, as read_dir's do.
    std::string folder = checkFsPath(folders, raw, access, false);
    LibraryFolderListing listing;
    listing.prefix = joinPaths({raw, "x"});
    listing.prefix.pop_back();

    DIR* dir = opendir(folder.c_str());
    if (!dir) throw std::runtime_error("failed to read directory " + folder + ": " + osError(errno));
    std::string childBase = folder == "/" ? "/" : folder + "/";
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        LibraryFolderEntry entry;
        struct stat st {};
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode)) entry.kind = LibraryFolderEntry::Folder;
            else if (S_ISREG(st.st_mode)) entry.kind = LibraryFolderEntry::File;
            else if (S_ISLNK(st.st_mode)) entry.kind = LibraryFolderEntry::Link;
        }
        if (entry.kind != LibraryFolderEntry::Folder && wanted(name, extensions)) {
            std::string child = childBase + name;
            std::string checked;
            try {
                checked = checkFsPath(folders, encodeFileName(child), access, false);
            } catch (const std::exception& refused) {
                entry.text = LibraryFolderEntry::Unreadable;
                entry.payload = refused.what();
            }
            if (!checked.empty()) {
                readText(checked, room, entry);
                if (entry.text == LibraryFolderEntry::Included) room -= entry.payload.size();
            }
        }
        // Any bytes: a name that is not UTF-8 is escaped like read_dir's, so the page can open it again.
        entry.name = encodeFileName(name);
        listing.entries.push_back(std::move(entry));
    }
    closedir(dir);
    return Answer::raw(encodeLibraryFolder(listing));
}

}  // namespace

std::string encodeLibraryFolder(const LibraryFolderListing& listing) {
    std::size_t size = 8 + listing.prefix.size();
    for (const auto& e : listing.entries) size += 10 + e.name.size() + e.payload.size();
    std::string out;
    out.reserve(size);
    putU32(out, listing.prefix.size());
    out += listing.prefix;
    putU32(out, listing.entries.size());
    for (const auto& e : listing.entries) {
        out.push_back(static_cast<char>(e.kind));
        out.push_back(static_cast<char>(e.text));
        putU32(out, e.name.size());
        putU32(out, e.payload.size());
        out += e.name;
        out += e.payload;
    }
    return out;
}

LibraryFolderListing decodeLibraryFolder(std::string_view bytes) {
    LibraryFolderListing listing;
    std::size_t at = 0;
    listing.prefix = std::string(take(bytes, at, getU32(bytes, at)));
    std::uint32_t count = getU32(bytes, at);
    for (std::uint32_t i = 0; i < count; i++) {
        LibraryFolderEntry e;
        auto head = take(bytes, at, 2);
        e.kind = static_cast<unsigned char>(head[0]);
        e.text = static_cast<unsigned char>(head[1]);
        std::uint32_t nameLength = getU32(bytes, at), payloadLength = getU32(bytes, at);
        e.name = std::string(take(bytes, at, nameLength));
        e.payload = std::string(take(bytes, at, payloadLength));
        listing.entries.push_back(std::move(e));
    }
    if (at != bytes.size()) throw std::runtime_error("trailing bytes after the library folder answer");
    return listing;
}

std::optional<Handler> libraryFolderCommand(std::string_view name, const UserFolders& folders) {
    if (name != kReadLibraryFolderCommand) return std::nullopt;
    Handler handler = syncHandler(Runs::Worker, [folders](const Call& c, const Access& a) { return readLibraryFolder(c, a, folders); });
    handler.scopeOf = "fs";
    return handler;
}

}  // namespace lyrova
