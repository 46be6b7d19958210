#pragma once
// Permission manifests, the main window's capability, the resolved grant and the
// per-call access test. The grant is formed from data (manifest/*.json), never typed in.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lyrova::acl {

using json = nlohmann::json;

struct Scope {
    std::vector<json> allow;
    std::vector<json> deny;
    bool empty() const { return allow.empty() && deny.empty(); }
};

struct Permission {
    std::string identifier;
    std::vector<std::string> commandsAllow;
    std::vector<std::string> commandsDeny;
    std::vector<json> scopeAllow;
    std::vector<json> scopeDeny;
};

struct PermissionSet {
    std::string identifier;
    std::vector<std::string> members;  // same-manifest identifiers or full references
};

struct Manifest {
    std::optional<PermissionSet> defaultSet;
    std::map<std::string, Permission> permissions;
    std::map<std::string, PermissionSet> sets;
};

// Keyed by manifest key: "__app-acl__", "core", "core:window", "fs", ...
using ManifestTable = std::map<std::string, Manifest>;

struct PermissionReference {
    std::string identifier;             // "main-ability", "core:window:allow-close", "fs:scope"
    std::optional<Scope> inlineScope;   // allow/deny entries given with the reference
};

enum class OriginKind { Local, Remote };

struct OriginPattern {
    OriginKind kind = OriginKind::Local;
    std::string pattern;  // remote address pattern; empty for local
};

struct Capability {
    std::string identifier;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    std::vector<OriginPattern> origins;
    std::vector<PermissionReference> permissions;
};

struct GrantEntry {
    OriginPattern origin;
    std::vector<std::string> windows;
    std::vector<std::string> webviews;
    std::optional<std::uint64_t> scopeId;
};

struct PermissionGrant {
    bool hasAppManifest = false;
    std::map<std::string, std::vector<GrantEntry>> allowed;  // full command name -> entries
    std::map<std::string, std::vector<GrantEntry>> denied;
    std::map<std::uint64_t, Scope> commandScopes;
    std::map<std::string, Scope> globalScopes;  // service key ("fs") -> merged scope
};

// Parse the manifest data files. Throws std::runtime_error on malformed data.
ManifestTable parseManifests(const json& data);
Capability parseCapability(const json& data);

// Throws std::runtime_error naming the reference when a manifest, set or
// permission it names does not exist.
PermissionGrant formPermissionGrant(const ManifestTable& manifests, const Capability& capability);

// The origin of the calling page.
struct CallOrigin {
    bool local = true;
    std::string url;  // for remote pages
};

// Matching entries (copied out), or nothing: no access. Exact, case-sensitive names.
std::optional<std::vector<GrantEntry>> resolveAccess(const PermissionGrant& grant, std::string_view command,
                                                     std::string_view windowLabel, std::string_view webviewLabel,
                                                     const CallOrigin& origin);

// "Command <name> not allowed by ACL"
std::string refusalText(std::string_view command);

// Glob over "/"-separated values: "*" any run inside one component, "**" any run of whole components.
bool globMatch(std::string_view pattern, std::string_view value);

// Glob over a whole text such as a web address: "*" any run of characters, "/" included.
bool urlMatch(std::string_view pattern, std::string_view value);

// Replaces a leading "$VARIABLE" component by its folder; unknown variables stay literal.
using VariableResolver = std::function<std::optional<std::string>(std::string_view variable)>;

// A value passes when no deny entry of any scope matches and at least one allow entry does.
// `key` is the member of each entry that holds the pattern ("path" or "url").
bool scopeAllows(const std::vector<const Scope*>& scopes, std::string_view key, std::string_view value,
                 const VariableResolver& resolve);

// scopeAllows for the "path" key over many entries of one folder: the patterns are read once and
// matched against the folder's own components once, then each name costs one more step.
class FolderScopeCheck {
public:
    // `folder` is a clean absolute path; a child's path is folder + "/" + name ("/" + name for the root).
    FolderScopeCheck(const std::vector<const Scope*>& scopes, std::string_view folder, const VariableResolver& resolve);
    bool allows(std::string_view name) const;

private:
    struct Pattern {
        std::vector<std::string> parts;
        std::vector<char> states;  // pattern positions the folder's components reach
    };
    std::vector<Pattern> deny_, allow_;
};

// The 23 scope variables in their fixed order ("$AUDIO" ... "$TEMPLATE").
const std::vector<std::string>& scopeVariables();

}  // namespace lyrova::acl
