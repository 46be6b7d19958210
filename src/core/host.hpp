#pragma once
// The host core that both front ends wrap: services registered in their order,
// the channel, events, and the application context once it is built.
#include <memory>
#include <optional>
#include <string>

#include "core/channel.hpp"
#include "core/context.hpp"
#include "core/documents.hpp"
#include "core/page_script.hpp"
#include "core/services/services.hpp"

namespace lyrova {

struct HostPorts {
    DialogPort& dialogs;
    WindowPort& window;
    EventSink& events;
    ExternalOpener& opener;
};

struct HostOptions {
    OsInfo os = OsInfo::current();
    std::optional<std::string> home;  // overrides the user's home folder
    unsigned workers = 0;             // 0: one per core, at least two
    Executor* uiExecutor = nullptr;   // the front end's UI thread; null: a one-thread pool
    Executor* workerExecutor = nullptr;  // tests pass an inline executor
};

class HostCore {
public:
    HostCore(HostPorts ports, HostOptions options);
    ~HostCore();

    // Registers the services in their fixed order and the program's commands.
    void registerServices();
    void attach(ApplicationContext context);

    const ApplicationContext& context() const { return *context_; }
    void invoke(Call call, Respond respond) const { channel_->invoke(std::move(call), std::move(respond)); }
    docs::DocumentResult document(std::string_view path) const { return docs::requestDocument(*context_->documents, path); }
    EventHub& events() { return events_; }
    const UserFolders& folders() const { return folders_; }
    const OsInfo& os() const { return options_.os; }
    MediaFiles& media() { return *media_; }
    std::string pageScript(std::optional<std::string> token = {}, bool eventStream = false) const;

private:
    HostPorts ports_;
    HostOptions options_;
    UserFolders folders_;
    std::unique_ptr<ThreadPool> ownedWorkers_, ownedUi_;
    std::unique_ptr<Channel> channel_;
    EventHub events_;
    std::shared_ptr<MediaFiles> media_ = std::make_shared<MediaFiles>();
    std::string productName_;
    std::optional<ApplicationContext> context_;
};

}  // namespace lyrova
