/*
 * Builds the pieces that answer the page's calls and wires them together. Construction picks the
 * executors and makes the channel, registerServices fills the channel with handlers, and attach
 * then stores the application context and gives the channel its grant. The context and the
 * documents may be read only after attach, since both dereference the stored context.
 */
#include "core/host.hpp"

#include <algorithm>
#include <thread>

#include "core/manifest_data.hpp"

namespace lyrova {

namespace {

// Services are registered before the context is built; they read the few names they need from the same data.
const nlohmann::json& configData() {
    // Parsed on first use and then kept; initialisation of a local static is thread-safe.
    static const nlohmann::json data = nlohmann::json::parse(manifest::configJson());
    return data;
}
std::string identifierFromData() { return configData().at("identifier").get<std::string>(); }

}  // namespace

HostCore::HostCore(HostPorts ports, HostOptions options)
    : ports_(ports), options_(std::move(options)), folders_(UserFolders::resolve(identifierFromData(), options_.home)),
      events_(ports.events) {
    Executor* workers = options_.workerExecutor;
    if (!workers) {
        // hardware_concurrency may return 0 when the count is unknown; the minimum of two covers
        // that as well.
        unsigned n = options_.workers ? options_.workers : std::max(2u, std::thread::hardware_concurrency());
        ownedWorkers_ = std::make_unique<ThreadPool>(n);
        workers = ownedWorkers_.get();
    }
    Executor* ui = options_.uiExecutor;
    if (!ui) {
        ownedUi_ = std::make_unique<ThreadPool>(1);
        ui = ownedUi_.get();
    }
    channel_ = std::make_unique<Channel>(*workers, *ui);
}

HostCore::~HostCore() {
    // Let calls in flight finish before the services they use go away.
    ownedWorkers_.reset();
    ownedUi_.reset();
}

void HostCore::registerServices() {
    productName_ = configData().at("package").at("name").get<std::string>();
    channel_->registerService("opener", makeOpenerService(ports_.opener));
    channel_->registerService("dialog", makeDialogService(ports_.dialogs, productName_));
    channel_->registerService("fs", makeFsService(folders_));
    channel_->registerService("os", makeOsService(options_.os));
    channel_->registerService("shell", makeShellService(ports_.opener));
    // The framework's built-in services.
    channel_->registerService("app", makeAppService(productName_, configData().at("version").get<std::string>(), identifierFromData()));
    channel_->registerService("event", makeEventService(events_));
    channel_->registerService("path", makePathService(folders_));
    channel_->registerService("window", makeWindowService(ports_.window));
    for (const char* name : {"image", "menu", "resources", "tray", "webview"})
        channel_->registerService(name, makeEmptyService());
    channel_->setProgramCommands(makeProgramCommands(folders_, media_));
}

void HostCore::attach(ApplicationContext context) {
    context_ = std::move(context);
    // The channel gets a pointer into context_, so the context must be stored first and stay in
    // place while the channel is used.
    channel_->attachGrant(&context_->grant);
}

std::string HostCore::pageScript(std::optional<std::string> token, bool eventStream) const {
    PageScriptOptions o;
    o.os = options_.os;
    o.token = std::move(token);
    o.eventStream = eventStream;
    return pageStartScript(o);
}

}  // namespace lyrova
