/*
 * Starts the application in a fixed order: services are registered, the context is built on a
 * separate thread with a chosen stack size, and the run step receives it on the calling thread.
 * The two threads share one ContextJob, which the starter reads only after joining. Failures end
 * in fatal, which exits the process at once.
 */
#include "core/context.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "core/manifest_data.hpp"

namespace lyrova {

ApplicationContext buildApplicationContext(const docs::DocumentTable& documents) {
    auto config = nlohmann::json::parse(manifest::configJson());
    ApplicationContext context;
    context.config = parseConfiguration(config);
    // Only the address is kept, so the table must outlive the context.
    context.documents = &documents;
    context.package = parsePackageInfo(config);
    // The manifests come first because the grant is formed from them and the capability.
    context.manifests = acl::parseManifests(nlohmann::json::parse(manifest::manifestsJson()));
    context.grant = acl::formPermissionGrant(context.manifests,
                                             acl::parseCapability(nlohmann::json::parse(manifest::capabilityJson())));
    context.windowIcon = builtInWindowIcon();
    return context;
}

ApplicationContext contextThreadEntry(const docs::DocumentTable& documents) { return buildApplicationContext(documents); }

namespace {

constexpr const char* kThreadName = "generated-ctx";

// Borrows its inputs from startApplication, which stays in place until the join. An empty result
// after that means the build threw.
struct ContextJob {
    const docs::DocumentTable* documents;
    const std::function<ApplicationContext(const docs::DocumentTable&)>* build;
    std::optional<ApplicationContext> result;
};

void* contextThread(void* arg) {
    auto* job = static_cast<ContextJob*>(arg);
    pthread_setname_np(pthread_self(), kThreadName);
    // An exception leaving a thread's start function would terminate the process, so it is
    // reported here and result stays empty.
    try {
        job->result = (*job->build)(*job->documents);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thread '%s' panicked: %s\n", kThreadName, e.what());
    } catch (...) {
        std::fprintf(stderr, "thread '%s' panicked\n", kThreadName);
    }
    return nullptr;
}

[[noreturn]] void fatal(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    // _Exit runs no destructors or exit handlers and need not flush streams, so the message is
    // flushed first.
    std::fflush(stderr);
    std::_Exit(101);
}

}  // namespace

int startApplication(const docs::DocumentTable& documents, const std::function<void()>& registerServices,
                     const std::function<int(ApplicationContext&)>& run, const StartOptions& options) {
    try {
        registerServices();
    } catch (const std::exception& e) {
        fatal(std::string("error while running the application: ") + e.what());
    }

    ContextJob job{&documents, &options.build, std::nullopt};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Pthread calls return their error code, so one variable carries the first failure: if the
    // stack size is refused, no thread is created.
    int err = pthread_attr_setstacksize(&attr, options.contextStackSize);
    pthread_t thread{};
    if (err == 0) err = pthread_create(&thread, &attr, contextThread, &job);
    pthread_attr_destroy(&attr);
    if (err != 0)
        fatal("unable to create thread with 8MiB stack: " + std::string(std::strerror(err)) + " (os error " +
              std::to_string(err) + ")");
    // The join must come before result is read: it waits for the build and makes its writes
    // visible here.
    pthread_join(thread, nullptr);
    if (!job.result) fatal("the generated application context panicked during its creation");

    try {
        int code = run(*job.result);
        // A nonzero code ends the process with 101, so only zero is returned to the caller.
        if (code != 0) fatal("error while running the application: exit code " + std::to_string(code));
        return code;
    } catch (const std::exception& e) {
        fatal(std::string("error while running the application: ") + e.what());
    }
}

}  // namespace lyrova
