// Opening addresses outside the program, the app queries, the framework's
// services that this program grants but never calls, and the program's commands.
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sys/wait.h>

#include <thread>

#include "core/services/library_batch.hpp"
#include "core/services/services.hpp"

// Builds services that map command names to handlers: most fill a TableService with fixed name and
// handler pairs, while ProgramCommands works out the handler anew on each lookup. A handler is
// given the call and its access, checks the arguments, and then either returns an Answer or throws
// to refuse. The opener handlers keep a reference to the ExternalOpener, so it must outlive their
// services. The folders are copied and the media server is shared by pointer, so those handlers
// stay usable after the function that made them returns.
extern char** environ;

namespace lyrova {

void XdgOpener::open(const std::string& address) {
    // No shell: the address is one argument and cannot become a command.
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the program up in PATH and returns an error number instead of setting
    // errno, so any non-zero result means no child was started and there is nothing to wait for.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        throw std::runtime_error("cannot start xdg-open");
    // The child has to be waited for or it stays a zombie; a detached thread does that, so open
    // returns at once and the exit status is dropped.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

namespace {

bool isWebMailOrPhone(const std::string& address) {
    return address.starts_with("https://") || address.starts_with("http://") || address.starts_with("mailto:") ||
           address.starts_with("tel:");
}

}  // namespace

std::shared_ptr<Service> makeOpenerService(ExternalOpener& opener) {
    auto service = std::make_shared<TableService>();
    service->add("open_url", syncHandler(Runs::Worker, [&opener](const Call& call, const Access& access) {
                     std::string url = requireString(call, "url");
                     // A copy of the pointer list, so the global scope can be added for this one
                     // check; that scope may be null and is then skipped.
                     std::vector<const acl::Scope*> scopes = access.commandScopes;
                     if (access.globalScope) scopes.push_back(access.globalScope);
                     if (!acl::scopeAllows(scopes, "url", url, [](std::string_view) { return std::nullopt; }))
                         throw std::runtime_error("Not allowed to open url " + url);
                     opener.open(url);
                     return Answer::ok(nullptr);
                 }));
    return service;
}

std::shared_ptr<Service> makeShellService(ExternalOpener& opener) {
    auto service = std::make_shared<TableService>();
    // Unlike open_url, this ignores the call's access: the fixed prefixes alone decide what
    // reaches the opener.
    service->add("open", syncHandler(Runs::Worker, [&opener](const Call& call, const Access&) {
                     std::string path = requirePath(call, "path");
                     if (!isWebMailOrPhone(path)) throw std::runtime_error("the shell opens only web, mail and telephone addresses: " + path);
                     opener.open(path);
                     return Answer::ok(nullptr);
                 }));
    return service;
}

std::shared_ptr<Service> makeAppService(std::string name, std::string version, std::string identifier) {
    auto service = std::make_shared<TableService>();
    auto add = [&](const char* command, json value) {
        // The value is captured by copy because the handler runs long after the loop of add calls
        // and its arguments are gone.
        service->add(command, syncHandler(Runs::Worker, [value](const Call&, const Access&) { return Answer::ok(value); }));
    };
    add("name", name);
    add("version", version);
    add("identifier", identifier);
    add("host_version", "lyrova-host " + version);
    // A null is still an answer, so asking for the bundle type succeeds with no value.
    add("bundle_type", nullptr);
    return service;
}

std::shared_ptr<Service> makeEmptyService() { return std::make_shared<TableService>(); }

namespace {

constexpr const char* kAndroidOnly = "Bu komut sadece Android cihazlarda çalışır.";

// The Android commands and their answers on this desktop host.
std::optional<Handler> dispatchCommand(std::string_view name) {
    auto handler = [](std::function<Answer(const Call&)> body) {
        return syncHandler(Runs::Worker, [body](const Call& c, const Access&) { return body(c); });
    };
    if (name == "check_android_manage_storage") return handler([](const Call&) { return Answer::ok(true); });
    if (name == "open_android_manage_storage_settings") return handler([](const Call&) { return Answer::ok(nullptr); });
    if (name == "select_folder")
        return handler([](const Call&) { return Answer::fail("This command is only available on Android"); });
    if (name == "read_android_uri")
        return handler([](const Call& c) {
            // The argument is checked before the refusal, so a call without it gets the argument
            // error and not the Android message.
            requireString(c, "uri");
            return Answer::fail(kAndroidOnly);
        });
    if (name == "save_android_uri")
        return handler([](const Call& c) {
            requireString(c, "uri");
            requireString(c, "content");
            return Answer::fail(kAndroidOnly);
        });
    // No match is not an error here: it lets ProgramCommands::find try its other commands.
    return std::nullopt;
}

// A song's address on the media server, for a path the file-system scope lets the page read.
Handler openMediaCommand(const UserFolders& folders, std::shared_ptr<MediaFiles> media) {
    Handler handler = syncHandler(Runs::Worker, [folders, media](const Call& c, const Access& a) {
        std::string path = checkFsPath(folders, requireString(c, "path"), a, false);
        if (!media->served()) throw std::runtime_error("songs are not served by address here");
        // stat follows links, so a link to a regular file is accepted, while a folder, FIFO or
        // device is refused before the media server is asked for an address.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("failed to open file " + path + ": " + std::strerror(errno));
        if (!S_ISREG(st.st_mode)) throw std::runtime_error("not a file: " + path);
        if (::access(path.c_str(), R_OK) != 0) throw std::runtime_error("failed to open file " + path + ": " + std::strerror(errno));
        return Answer::ok(json{{"url", media->origin() + media->open(path)}});
    });
    handler.scopeOf = "fs";
    return handler;
}

class ProgramCommands final : public Service {
public:
    ProgramCommands(UserFolders folders, std::shared_ptr<MediaFiles> media) : folders_(std::move(folders)), media_(std::move(media)) {}
    std::optional<Handler> find(std::string_view command) const override {
        // The first match wins, so a name added to dispatchCommand would hide the same name
        // further down; the last lookup returns nothing for a name it does not know.
        if (auto handler = dispatchCommand(command)) return handler;
        if (command == "open_media") return openMediaCommand(folders_, media_);
        return libraryFolderCommand(command, folders_);
    }

private:
    UserFolders folders_;
    std::shared_ptr<MediaFiles> media_;
};

}  // namespace

std::shared_ptr<Service> makeProgramCommands(const UserFolders& folders, std::shared_ptr<MediaFiles> media) {
    return std::make_shared<ProgramCommands>(folders, std::move(media));
}

}  // namespace lyrova
