/*
 * Works out the user's folders once, as plain strings, and answers later lookups from them. The
 * home folder is settled first, the configuration, data and cache folders build on it or on the
 * environment, and the per-application folders build on those. Lookup by number goes through the
 * list of scope variables and then through lookup by name. The path helpers at the end work on
 * text alone and never touch the disk.
 */
#include "core/folders.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/acl.hpp"

namespace lyrova {

namespace {

// A relative or empty value counts as unset, so callers fall back to their default.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v == '/' ? std::string(v) : std::string();
}

// The root is special so that the result does not begin with two slashes.
std::string join(const std::string& a, const std::string& b) { return a == "/" ? "/" + b : a + "/" + b; }

std::string executableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("/") : exe.parent_path().string();
}

}  // namespace

UserFolders UserFolders::resolve(const std::string& identifier, const std::optional<std::string>& homeOverride) {
    UserFolders f;
    // With an override the environment is not consulted for any folder: the temporary folder is
    // then "/tmp" and the runtime folder stays unset. The executable's folder still comes from the
    // running process.
    bool isolated = homeOverride.has_value();
    if (isolated) {
        f.home = normalizePath(*homeOverride);
    } else {
        f.home = env("HOME");
        // The user database is asked only when HOME gives no absolute path; "/" is the last
        // resort.
        if (f.home.empty())
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) f.home = pw->pw_dir;
        if (f.home.empty()) f.home = "/";
        f.home = normalizePath(f.home);
    }
    auto xdg = [&](const char* name, const char* fallback) {
        std::string v = isolated ? std::string() : env(name);
        return v.empty() ? join(f.home, fallback) : normalizePath(v);
    };
    f.config = xdg("XDG_CONFIG_HOME", ".config");
    f.data = xdg("XDG_DATA_HOME", ".local/share");
    f.localData = f.data;
    f.cache = xdg("XDG_CACHE_HOME", ".cache");
    f.audio = join(f.home, "Music");
    f.document = join(f.home, "Documents");
    f.download = join(f.home, "Downloads");
    f.picture = join(f.home, "Pictures");
    f.publicShare = join(f.home, "Public");
    f.video = join(f.home, "Videos");
    f.desktop = join(f.home, "Desktop");
    f.templates = join(f.home, "Templates");
    f.font = join(f.data, "fonts");
    std::string tmp = isolated ? std::string() : env("TMPDIR");
    f.temp = tmp.empty() ? "/tmp" : normalizePath(tmp);
    f.executable = executableFolder();
    f.resource = f.executable;
    // Left empty when the variable is unset, so a lookup of "$RUNTIME" gives nothing instead of a
    // guessed folder.
    if (std::string rt = isolated ? std::string() : env("XDG_RUNTIME_DIR"); !rt.empty()) f.runtime = rt;
    f.appConfig = join(f.config, identifier);
    f.appData = join(f.data, identifier);
    f.appLocalData = join(f.localData, identifier);
    f.appCache = join(f.cache, identifier);
    f.appLog = join(f.appLocalData, "logs");
    return f;
}

std::optional<std::string> UserFolders::byNumber(long number) const {
    const auto& names = acl::scopeVariables();
    // The range is checked before indexing: number 1 is names[0], and zero, negative and too large
    // numbers give nothing.
    if (number < 1 || number > static_cast<long>(names.size())) return std::nullopt;
    return byVariable(names[number - 1]);
}

std::optional<std::string> UserFolders::byVariable(std::string_view v) const {
    if (v == "$AUDIO") return audio;
    if (v == "$CACHE") return cache;
    if (v == "$CONFIG") return config;
    if (v == "$DATA") return data;
    if (v == "$LOCALDATA") return localData;
    if (v == "$DOCUMENT") return document;
    if (v == "$DOWNLOAD") return download;
    if (v == "$PICTURE") return picture;
    if (v == "$PUBLIC") return publicShare;
    if (v == "$VIDEO") return video;
    if (v == "$RESOURCE") return resource;
    if (v == "$TEMP") return temp;
    if (v == "$APPCONFIG") return appConfig;
    if (v == "$APPDATA") return appData;
    if (v == "$APPLOCALDATA") return appLocalData;
    if (v == "$APPCACHE") return appCache;
    if (v == "$APPLOG") return appLog;
    if (v == "$DESKTOP") return desktop;
    if (v == "$EXE") return executable;
    if (v == "$FONT") return font;
    if (v == "$HOME") return home;
    if (v == "$RUNTIME") return runtime;
    if (v == "$TEMPLATE") return templates;
    return std::nullopt;
}

std::string UserFolders::mirrorFolder() const { return join(join(join(home, "AppData"), "Roaming"), "lyrova"); }

std::vector<std::string> UserFolders::ownDataFolders() const {
    return {mirrorFolder(), appConfig, appData, appLocalData, appCache, appLog};
}

// "/a//./b/" becomes "/a/b". A relative path stays relative, and one with no components left
// becomes "/" or ".", never an empty string.
std::string normalizePath(std::string_view path) {
    std::string out;
    bool absolute = !path.empty() && path.front() == '/';
    std::size_t i = 0;
    while (i <= path.size()) {
        auto next = path.find('/', i);
        if (next == std::string_view::npos) next = path.size();
        auto part = path.substr(i, next - i);
        if (!part.empty() && part != ".") {
            if (!out.empty() || absolute) out.push_back('/');
            out.append(part);
        }
        i = next + 1;
    }
    if (out.empty()) return absolute ? "/" : ".";
    return out;
}

// Compares whole components: "a/../b" is reported, "a..b" is not.
bool pathHasParentComponent(std::string_view path) {
    std::size_t i = 0;
    while (i <= path.size()) {
        auto next = path.find('/', i);
        if (next == std::string_view::npos) next = path.size();
        if (path.substr(i, next - i) == "..") return true;
        i = next + 1;
    }
    return false;
}

bool pathIsWithin(std::string_view path, std::string_view folder) {
    // The root needs its own case: the boundary test below would look at the character after the
    // slash, and "/music" would fail it.
    if (folder == "/") return !path.empty() && path.front() == '/';
    if (!path.starts_with(folder)) return false;
    // The boundary keeps "/home/ab" out of "/home/a". The folder must have no trailing slash, as
    // normalizePath leaves it. ".." is not resolved here; pathHasParentComponent tests for it.
    return path.size() == folder.size() || path[folder.size()] == '/';
}

}  // namespace lyrova
