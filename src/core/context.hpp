#pragma once
// The application context: configuration, package information, documents, the
// window icon and the permission tables, built once per start on its own thread.
#include <cstddef>
#include <functional>

#include "core/acl.hpp"
#include "core/config.hpp"
#include "core/document_table.hpp"

namespace lyrova {

struct ApplicationContext {
    Configuration config;
    PackageInfo package;
    const docs::DocumentTable* documents = nullptr;
    WindowIcon windowIcon{};
    acl::ManifestTable manifests;
    acl::PermissionGrant grant;
};

// Pure construction from the compiled-in data; throws on malformed data.
ApplicationContext buildApplicationContext(const docs::DocumentTable& documents);
ApplicationContext contextThreadEntry(const docs::DocumentTable& documents);

inline constexpr std::size_t kContextStackSize = 8 * 1024 * 1024;

struct StartOptions {
    std::size_t contextStackSize = kContextStackSize;
    std::function<ApplicationContext(const docs::DocumentTable&)> build = contextThreadEntry;
};

// Registers the services, builds the context on an 8 MiB thread and hands it to
// the run step. Every start-up failure writes to standard error and exits 101.
// Returns the run step's exit code.
int startApplication(const docs::DocumentTable& documents, const std::function<void()>& registerServices,
                     const std::function<int(ApplicationContext&)>& run, const StartOptions& options = {});

}  // namespace lyrova
