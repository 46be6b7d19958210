#pragma once
// The host services the pages call, each a Service of the channel. Dialogs, the
// window, events and external opening go through ports that the front ends
// implement (GTK) or script (the loopback harness, unit tests).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/channel.hpp"
#include "core/folders.hpp"
#include "core/media_files.hpp"

namespace lyrova {

// ---- file system -------------------------------------------------------------
std::shared_ptr<Service> makeFsService(const UserFolders& folders);
// The fs service's path rules, for other commands that read the disk: the cleaned path, or throws with the reason.
std::string checkFsPath(const UserFolders& folders, const std::string& raw, const Access& access, bool changesDisk);
// What checkFsPath decides for the entries of a folder it let through, without reading the scopes per entry.
acl::FolderScopeCheck fsFolderScope(const UserFolders& folders, const std::string& folder, const Access& access);

// ---- paths -------------------------------------------------------------------
std::shared_ptr<Service> makePathService(const UserFolders& folders);
std::string joinPaths(const std::vector<std::string>& parts);

// ---- operating-system values ---------------------------------------------------
struct OsInfo {
    std::string osType = "linux";
    std::string platform = "linux";
    std::string family = "unix";
    std::string version;
    std::string arch;
    std::string exeExtension;
    std::string eol = "\n";
    std::optional<std::string> locale;  // "tr-TR"

    // This machine's values; the locale from LC_ALL / LC_MESSAGES / LANG ("tr_TR.UTF-8" -> "tr-TR").
    static OsInfo current();
};
std::optional<std::string> localeFromPosix(const std::string& value);
std::shared_ptr<Service> makeOsService(const OsInfo& info);

// ---- dialogs -------------------------------------------------------------------
struct DialogFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

struct DialogRequest {
    enum class Type { Open, Save, Message, Ask, Confirm };
    Type type = Type::Message;
    std::string title;    // the product name when the page sent none
    std::string message;
    std::string kind;     // "info", "warning", "error"
    std::string okLabel, cancelLabel;  // confirm / message
    std::string yesLabel, noLabel;     // ask
    bool directory = false;
    bool multiple = false;
    std::string defaultPath;
    std::vector<DialogFilter> filters;

    nlohmann::json toJson() const;  // for logs
};

class DialogPort {
public:
    virtual ~DialogPort() = default;
    // Answers, now or later: a path text or null (open, save), a boolean (ask, confirm), null (message).
    virtual void show(const DialogRequest& request, std::function<void(nlohmann::json)> done) = 0;
};

std::shared_ptr<Service> makeDialogService(DialogPort& port, std::string productName);

// ---- window --------------------------------------------------------------------
class WindowPort {
public:
    virtual ~WindowPort() = default;
    // Acts on the calling window; nothing means the command is not supported here.
    virtual std::optional<nlohmann::json> act(const std::string& command, const std::string& windowLabel) = 0;
};

// Commands the window service answers through its port.
const std::vector<std::string>& windowCommands();
std::shared_ptr<Service> makeWindowService(WindowPort& port);

// ---- events --------------------------------------------------------------------
inline constexpr const char* kWindowFocusEvent = "lyrova://focus";
inline constexpr const char* kWindowBlurEvent = "lyrova://blur";
inline constexpr const char* kAppResumedEvent = "lyrova://resumed";

class EventSink {
public:
    virtual ~EventSink() = default;
    // Runs the page's registered callback `handler` with the event record.
    virtual void deliver(std::uint64_t handler, const nlohmann::json& event) = 0;
};

class EventHub {
public:
    explicit EventHub(EventSink& sink) : sink_(sink) {}
    // Emits to listeners of `event` whose target matches (window label, or any when empty).
    void emit(const std::string& event, const nlohmann::json& payload, const std::string& windowLabel = "");
    std::uint64_t listen(const std::string& event, const nlohmann::json& target, std::uint64_t handler);
    void unlisten(const std::string& event, std::uint64_t id);
    std::size_t listenerCount() const;

private:
    struct Listener {
        std::uint64_t id;
        std::string event;
        std::string targetKind;  // "Any", "Window", ...
        std::string targetLabel;
        std::uint64_t handler;
    };
    EventSink& sink_;
    mutable std::mutex mutex_;
    std::vector<Listener> listeners_;
    std::uint64_t nextId_ = 1;
};

std::shared_ptr<Service> makeEventService(EventHub& hub);

// ---- opening addresses outside the program ---------------------------------------
class ExternalOpener {
public:
    virtual ~ExternalOpener() = default;
    virtual void open(const std::string& address) = 0;
};

// Hands the address to xdg-open without a shell.
class XdgOpener final : public ExternalOpener {
public:
    void open(const std::string& address) override;
};

std::shared_ptr<Service> makeOpenerService(ExternalOpener& opener);
std::shared_ptr<Service> makeShellService(ExternalOpener& opener);

// ---- the framework's own small services -------------------------------------------
std::shared_ptr<Service> makeAppService(std::string name, std::string version, std::string identifier);
std::shared_ptr<Service> makeEmptyService();

// ---- the program's own commands ---------------------------------------------------
// The five Android commands, `read_library_folder` (core/services/library_batch.hpp) and
// `open_media`, which gives a song's address on the media server (core/media_files.hpp).
std::shared_ptr<Service> makeProgramCommands(const UserFolders& folders, std::shared_ptr<MediaFiles> media);

}  // namespace lyrova
