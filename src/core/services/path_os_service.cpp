// Paths (home and the standard folders, joining) and operating-system values.
#include <sys/utsname.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "core/services/services.hpp"

namespace lyrova {

namespace {

// Answers path questions mostly by working on the text alone: joinPaths and normalizePath do the
// shaping, and the handlers add argument checks and errors around them. Only resolve reads process
// state, the current folder. The operating-system values go the other way: OsInfo::current reads
// them once, and makeOsService freezes them into handlers, so later changes to the environment do
// not show. Lists of paths are refused when an item holds a NUL byte, since a C call would stop
// reading the path there.
std::vector<std::string> stringList(const Call& call, const char* key) {
    const json& value = requireMember(call, key);
    if (!value.is_array()) throw argumentError(call, key, "expected a sequence");
    std::vector<std::string> out;
    for (const auto& item : value) {
        if (!item.is_string()) throw argumentError(call, key, "expected a sequence of strings");
        out.push_back(item.get<std::string>());
        if (out.back().find('\0') != std::string::npos) throw argumentError(call, key, "a path must not contain a NUL byte");
    }
    return out;
}

std::string dirnameOf(const std::string& path) {
    std::string clean = normalizePath(path);
    auto slash = clean.rfind('/');
    if (slash == std::string::npos) throw std::runtime_error("path has no parent: " + path);
    // The root has its only slash at 0 and would otherwise be returned as its own parent.
    if (clean == "/") throw std::runtime_error("path has no parent: " + path);
    // For "/a/b" the slash is at 2 and gives "/a"; for "/a" it is at 0, where the cut would leave
    // an empty string, so the root is returned.
    return slash == 0 ? "/" : clean.substr(0, slash);
}

std::string basenameOf(const std::string& path) {
    std::string clean = normalizePath(path);
    auto slash = clean.rfind('/');
    std::string base = slash == std::string::npos ? clean : clean.substr(slash + 1);
    // The root leaves an empty base, and "." or ".." point at folders without naming them, so none
    // of these has a file name.
    if (base.empty() || base == ".." || base == ".") throw std::runtime_error("path has no file name: " + path);
    return base;
}

}  // namespace

// Parts are joined from left to right and empty ones are skipped: {"/a", "b"} gives "/a/b", and
// {"/a", "/c", "d"} gives "/c/d". With nothing left the result is ".". TreeReader::read joins "x"
// to a folder and drops the last character to get its prefix, so the last part must stay at the
// end of the result.
std::string joinPaths(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        if (part.front() == '/' || joined.empty()) joined = part;  // an absolute part starts over
        else joined += (joined.back() == '/' ? "" : "/") + part;
    }
    return joined.empty() ? "." : normalizePath(joined);
}

std::shared_ptr<Service> makePathService(const UserFolders& folders) {
    auto service = std::make_shared<TableService>();
    auto add = [&](const char* name, std::function<Answer(const Call&)> body) {
        service->add(name, syncHandler(Runs::Worker, [body](const Call& c, const Access&) { return body(c); }));
    };
    add("resolve_directory", [folders](const Call& c) {
        const json& dir = requireMember(c, "directory");
        if (!dir.is_number_integer()) throw argumentError(c, "directory", "expected a folder number");
        auto folder = folders.byNumber(dir.get<long>());
        if (!folder) throw std::runtime_error("unknown folder number " + dir.dump());
        // A missing, null or empty path all give the standard folder itself.
        std::string extra = c.args.contains("path") && !c.args["path"].is_null() ? requirePath(c, "path") : "";
        return Answer::ok(extra.empty() ? *folder : joinPaths({*folder, extra}));
    });
    add("join", [](const Call& c) { return Answer::ok(joinPaths(stringList(c, "paths"))); });
    add("resolve", [](const Call& c) {
        std::string cwd = std::filesystem::current_path().string();
        auto parts = stringList(c, "paths");
        // The current folder goes first, so relative parts build on it and an absolute part
        // replaces it.
        parts.insert(parts.begin(), cwd);
        return Answer::ok(joinPaths(parts));
    });
    add("normalize", [](const Call& c) { return Answer::ok(normalizePath(requirePath(c, "path"))); });
    add("dirname", [](const Call& c) { return Answer::ok(dirnameOf(requirePath(c, "path"))); });
    add("basename", [](const Call& c) {
        std::string base = basenameOf(requirePath(c, "path"));
        std::string ext = stringOr(c, "ext", "");
        // The base must be longer than the extension, so "song.txt" without ".txt" is "song", but
        // a file named just ".txt" keeps its name.
        if (!ext.empty() && base.size() > ext.size() && base.ends_with(ext)) base.resize(base.size() - ext.size());
        return Answer::ok(base);
    });
    add("extname", [](const Call& c) {
        std::string base = basenameOf(requirePath(c, "path"));
        auto dot = base.rfind('.');
        // A dot at the start marks a hidden name, not an extension: ".profile" throws, while
        // "a.tar.gz" gives "gz".
        if (dot == std::string::npos || dot == 0) throw std::runtime_error("path has no extension");
        return Answer::ok(base.substr(dot + 1));
    });
    add("is_absolute", [](const Call& c) {
        std::string p = requirePath(c, "path");
        return Answer::ok(!p.empty() && p.front() == '/');
    });
    return service;
}

// The encoding and modifier are cut off and underscores become hyphens: "tr_TR.UTF-8" gives
// "tr-TR". "C.UTF-8" is cut to "C", which names no language, so there is no locale.
std::optional<std::string> localeFromPosix(const std::string& value) {
    std::string tag = value.substr(0, value.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return std::nullopt;
    for (char& c : tag)
        if (c == '_') c = '-';
    return tag;
}

OsInfo OsInfo::current() {
    OsInfo info;
    utsname u{};
    // If uname fails, version and arch keep the defaults OsInfo gives them.
    if (uname(&u) == 0) {
        info.version = u.release;
        info.arch = u.machine;
    }
    // The first variable that is set and not empty decides, even when it yields no locale:
    // LC_ALL=C with LANG=tr_TR gives none.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            info.locale = localeFromPosix(v);
            break;
        }
    return info;
}

std::shared_ptr<Service> makeOsService(const OsInfo& info) {
    auto service = std::make_shared<TableService>();
    auto add = [&](const char* name, json value) {
        service->add(name, syncHandler(Runs::Worker, [value](const Call&, const Access&) { return Answer::ok(value); }));
    };
    add("os_type", info.osType);
    add("platform", info.platform);
    add("family", info.family);
    add("version", info.version);
    add("arch", info.arch);
    add("exe_extension", info.exeExtension);
    add("locale", info.locale ? json(*info.locale) : json(nullptr));
    return service;
}

}  // namespace lyrova
