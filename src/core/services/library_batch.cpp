// One call per library folder: the listing and the kept files' texts, under the file-system
// service's own path checks, bounded in bytes per call.
#include "core/services/library_batch.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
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
    if (static_cast<std::size_t>(st.st_size) > kLibraryFileBound) {
        ::close(fd);
        entry.text = LibraryFolderEntry::TooLarge;
        return;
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
    if (done > kLibraryFileBound) {
        entry.text = LibraryFolderEntry::TooLarge;
        return;
    }
    if (done > room) {
        entry.text = LibraryFolderEntry::OverBound;
        return;
    }
    out.resize(done);
    entry.text = LibraryFolderEntry::Included;
    entry.payload = std::move(out);
}

bool flag(const Call& call, const char* name, bool absent) {
    auto it = call.args.find(name);
    if (it == call.args.end() || it->is_null()) return absent;
    if (!it->is_boolean()) throw argumentError(call, name, "expected a boolean");
    return it->get<bool>();
}

struct ListedName {
    std::string name;  // as the disk has it
    unsigned char kind = 0;
    std::size_t size = 0;
};

// A folder's entries, links never followed; read_dir's error text when it can't be opened.
std::vector<ListedName> listFolder(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) throw std::runtime_error("failed to read directory " + folder + ": " + osError(errno));
    std::vector<ListedName> out;
    while (dirent* e = readdir(dir)) {
        ListedName entry{e->d_name};
        if (entry.name == "." || entry.name == "..") continue;
        struct stat st {};
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(st.st_mode)) entry.kind = LibraryFolderEntry::Folder;
            else if (S_ISREG(st.st_mode)) entry.kind = LibraryFolderEntry::File, entry.size = static_cast<std::size_t>(st.st_size);
            else if (S_ISLNK(st.st_mode)) entry.kind = LibraryFolderEntry::Link;
        }
        out.push_back(std::move(entry));
    }
    closedir(dir);
    return out;
}

// Without texts a kept file is only marked when it is past the file bound (through a link too).
void markPastBound(const std::string& path, const ListedName& name, LibraryFolderEntry& entry) {
    std::size_t size = name.size;
    if (name.kind == LibraryFolderEntry::Link) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        size = static_cast<std::size_t>(st.st_size);
    }
    if (size > kLibraryFileBound) entry.text = LibraryFolderEntry::TooLarge;
}

std::string indexPayload(std::size_t index) {
    std::string payload;
    putU32(payload, index);
    return payload;
}

// Threads that list and read the sub-folders of nested answers side by side, so an answer comes
// sooner than one thread's walk, and a slow network folder holds up only its own thread. Calls
// in flight share them: each runs on its own worker and borrows what is free.
class SpareWalkers {
public:
    static unsigned borrow(unsigned wanted) {
        unsigned free = spare().load();
        unsigned take = 0;
        do take = std::min(free, wanted);
        while (take && !spare().compare_exchange_weak(free, free - take));
        return take;
    }
    static void giveBack(unsigned count) { spare() += count; }

private:
    static std::atomic<unsigned>& spare() {
        static std::atomic<unsigned> count{std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1};
        return count;
    }
};

class TreeReader {
public:
    TreeReader(const UserFolders& folders, const Access& access, std::vector<std::string> extensions, std::size_t room, bool nested,
               bool texts)
        : folders_(folders), access_(access), extensions_(std::move(extensions)), room_(room), nested_(nested), texts_(texts) {}

    std::string read(const std::string& raw) {
        // The checks refuse a NUL byte first and decode the escaped bytes of a name, as read_dir's do.
        std::string folder = checkFsPath(folders_, raw, access_, false);
        std::string prefix = joinPaths({raw, "x"});
        prefix.pop_back();
        std::vector<ListedName> names = listFolder(folder);
        blocks_.push_back({prefix, {}});
        std::vector<Waiting> below;
        // The asked folder's own texts come first, as many as the bound holds.
        blocks_[0].entries = fill(folder, prefix, names, room_, below);
        {
            std::lock_guard lock(mutex_);
            queue(0, std::move(below));
        }
        if (!waiting_.empty()) {
            std::vector<std::thread> helpers;
            unsigned extra = SpareWalkers::borrow(static_cast<unsigned>(std::min<std::size_t>(waiting_.size() - 1, 16)));
            try {
                for (unsigned i = 0; i < extra; i++) helpers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                // No more threads to be had: fewer walk, the answer is the same.
            }
            work();
            for (auto& t : helpers) t.join();
            SpareWalkers::giveBack(extra);
        }
        std::string out;
        for (const auto& block : blocks_) out += encodeLibraryFolder(block);
        return out;
    }

private:
    // A sub-folder waiting to be listed: where its entry stands, and its path as the page writes it.
    struct Waiting {
        std::size_t block = 0, entry = 0;
        std::string path;
    };

    void queue(std::size_t block, std::vector<Waiting> below) {
        for (auto& w : below) {
            w.block = block;
            waiting_.push_back(std::move(w));
        }
    }

    // The entries of one folder with the kept texts, within `room` bytes (what is read is taken
    // from it); its sub-folders go to `below`, marked as left out until they are listed.
    std::vector<LibraryFolderEntry> fill(const std::string& osFolder, const std::string& prefix,
                                         const std::vector<ListedName>& names, std::size_t& room, std::vector<Waiting>& below) {
        std::string childBase = osFolder == "/" ? "/" : osFolder + "/";
        // A name from the listing holds no "/" and is never "." or "..": of the path checks, only the scope's can refuse it.
        const acl::FolderScopeCheck scope = fsFolderScope(folders_, osFolder, access_);
        std::vector<LibraryFolderEntry> entries(names.size());
        for (std::size_t i = 0; i < names.size(); i++) {
            LibraryFolderEntry& entry = entries[i];
            entry.kind = names[i].kind;
            // Any bytes: a name that is not UTF-8 is escaped like read_dir's, so the page can open it again.
            entry.name = encodeFileName(names[i].name);
            if (entry.kind == LibraryFolderEntry::Folder) {
                if (nested_) {
                    entry.text = LibraryFolderEntry::LeftOut;
                    below.push_back({0, i, prefix + entry.name});
                }
                continue;
            }
            if (!wanted(names[i].name, extensions_)) continue;
            std::string child = childBase + names[i].name;
            if (!scope.allows(names[i].name)) {
                entry.text = LibraryFolderEntry::Unreadable;
                entry.payload = "forbidden path: " + encodeFileName(child);
                continue;
            }
            if (!texts_) {
                markPastBound(child, names[i], entry);
                continue;
            }
            readText(child, room, entry);
            if (entry.text == LibraryFolderEntry::Included) room -= entry.payload.size();
        }
        return entries;
    }

    void mark(const Waiting& w, unsigned char text, std::string payload) {
        LibraryFolderEntry& entry = blocks_[w.block].entries[w.entry];
        entry.text = text;
        entry.payload = std::move(payload);
    }

    // Takes waiting folders until none is left and no other thread can add one.
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !waiting_.empty() || busy_ == 0; });
            if (waiting_.empty()) return;
            Waiting next = std::move(waiting_.front());
            waiting_.pop_front();
            busy_++;
            lock.unlock();
            try {
                step(next, lock);
            } catch (const std::exception& e) {
                if (!lock.owns_lock()) lock.lock();
                if (blocks_[next.block].entries[next.entry].text == LibraryFolderEntry::LeftOut)
                    mark(next, LibraryFolderEntry::Unreadable, e.what());
            }
            busy_--;
            wake_.notify_all();
        }
    }

    // Lists one sub-folder; the lock is taken again for what all threads share.
    void step(const Waiting& next, std::unique_lock<std::mutex>& lock) {
        std::string osFolder;
        std::vector<ListedName> names;
        try {
            osFolder = checkFsPath(folders_, next.path, access_, false);
            names = listFolder(osFolder);
        } catch (const std::exception& e) {
            lock.lock();
            mark(next, LibraryFolderEntry::Unreadable, e.what());
            return;
        }
        std::size_t kept = 0;
        for (const auto& n : names)
            // A file past the file bound is never read, so it takes no room.
            if (texts_ && n.kind != LibraryFolderEntry::Folder && wanted(n.name, extensions_) && n.size <= kLibraryFileBound) kept += n.size;
        lock.lock();
        // Past a bound the folder stays left out, and the page asks for it on its own.
        if (listed_ + names.size() > kLibraryFolderEntryBound || kept > room_) return;
        listed_ += names.size();
        room_ -= kept;
        std::size_t at = blocks_.size();
        const std::string prefix = next.path + "/";
        mark(next, LibraryFolderEntry::Listed, indexPayload(at));
        blocks_.push_back({prefix, {}});
        lock.unlock();
        std::size_t room = kept;  // a file that grew since the listing is read on its own
        std::vector<Waiting> below;
        std::vector<LibraryFolderEntry> entries = fill(osFolder, prefix, names, room, below);
        lock.lock();
        room_ += room;
        blocks_[at].entries = std::move(entries);
        queue(at, std::move(below));
    }

    const UserFolders& folders_;
    const Access& access_;
    const std::vector<std::string> extensions_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting> waiting_;
    std::vector<LibraryFolderListing> blocks_;
    std::size_t room_, listed_ = 0, busy_ = 0;
    const bool nested_;
    const bool texts_;
};

Answer readLibraryFolder(const Call& call, const Access& access, const UserFolders& folders) {
    std::string raw = requireString(call, "path");
    std::vector<std::string> extensions = extensionList(call);
    std::size_t room = byteBound(call);
    bool nested = flag(call, "nested", false);
    bool texts = flag(call, "texts", true);
    return Answer::raw(TreeReader(folders, access, std::move(extensions), room, nested, texts).read(raw));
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

namespace {

LibraryFolderListing decodeBlock(std::string_view bytes, std::size_t& at) {
    LibraryFolderListing listing;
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
    return listing;
}

}  // namespace

std::vector<LibraryFolderListing> decodeLibraryFolders(std::string_view bytes) {
    std::vector<LibraryFolderListing> blocks;
    std::size_t at = 0;
    do blocks.push_back(decodeBlock(bytes, at));
    while (at < bytes.size());
    return blocks;
}

LibraryFolderListing decodeLibraryFolder(std::string_view bytes) {
    std::size_t at = 0;
    LibraryFolderListing listing = decodeBlock(bytes, at);
    if (at != bytes.size()) throw std::runtime_error("trailing bytes after the library folder answer");
    return listing;
}

std::uint32_t listedBlockOf(const LibraryFolderEntry& entry) {
    if (entry.text != LibraryFolderEntry::Listed) throw std::runtime_error("not a listed folder: " + entry.name);
    std::size_t at = 0;
    return getU32(entry.payload, at);
}

std::optional<Handler> libraryFolderCommand(std::string_view name, const UserFolders& folders) {
    if (name != kReadLibraryFolderCommand) return std::nullopt;
    Handler handler = syncHandler(Runs::Worker, [folders](const Call& c, const Access& a) { return readLibraryFolder(c, a, folders); });
    handler.scopeOf = "fs";
    return handler;
}

}  // namespace lyrova
