// Manifests and capability from data, the grant formed from them, and the per-call test.
#include "core/acl.hpp"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace lyrova::acl {

namespace {

// Turns manifest and capability JSON into a grant keyed by full command name, then answers whether
// a call may run and whether a path or address lies in scope. The two parsers check the shape of
// the data and throw on what they do not accept. formPermissionGrant then follows the capability's
// references through sets down to single permissions and files their commands and scopes. At call
// time resolveAccess selects the entries that fit the caller, and their scopeId leads into
// commandScopes. scopeAllows and FolderScopeCheck test values against the scopes handed to them,
// with deny entries taking precedence.
constexpr std::string_view kAppManifest = "__app-acl__";
constexpr std::string_view kCorePrefix = "core:";

[[noreturn]] void malformed(const std::string& where, const std::string& what) {
    throw std::runtime_error("malformed " + where + ": " + what);
}

// Throws on a member outside the list, so a misspelt "alow" stops the parse instead of quietly
// dropping a rule. It also proves that the value is an object, which the callers' later contains
// and [] lookups rely on.
void onlyMembers(const json& obj, std::initializer_list<std::string_view> allowed, const std::string& where) {
    if (!obj.is_object()) malformed(where, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            malformed(where, "unknown member \"" + it.key() + "\"");
}

std::vector<std::string> names(const json& v, const std::string& where) {
    if (!v.is_array()) malformed(where, "expected a list of names");
    std::vector<std::string> out;
    for (const auto& s : v) {
        if (!s.is_string()) malformed(where, "expected a name, got " + s.dump());
        out.push_back(s.get<std::string>());
    }
    return out;
}

// Only the list itself is checked here. The entries stay raw JSON, because which member holds the
// pattern is known only when a value is tested.
std::vector<json> entries(const json& v, const std::string& where) {
    if (!v.is_array()) malformed(where, "expected a list of scope entries");
    return {v.begin(), v.end()};
}

std::string dashed(std::string name) {
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// "core:window" -> "window"; registered services keep their key.
std::string serviceKey(std::string_view manifestKey) {
    if (manifestKey.substr(0, kCorePrefix.size()) == kCorePrefix) manifestKey.remove_prefix(kCorePrefix.size());
    return std::string(manifestKey);
}

// Builds the key under which resolveAccess looks a command up. Command "close" of manifest
// "core:window" becomes "plugin:window|close", while a command of the app manifest keeps its bare
// name.
std::string fullName(const std::string& manifestKey, const std::string& command) {
    if (manifestKey == kAppManifest) return command;
    return "plugin:" + serviceKey(manifestKey) + "|" + command;
}

// A null commands pointer means the manifest has no command list, and the names in allow and deny
// are then taken unchecked. With a list, a name outside it is malformed.
Permission parsePermission(const std::string& id, const json& body, const std::vector<std::string>* commands,
                           const std::string& where) {
    onlyMembers(body, {"allow", "deny", "scope"}, where);
    Permission p{id, {}, {}, {}, {}};
    if (body.contains("allow")) p.commandsAllow = names(body["allow"], where + " allow");
    if (body.contains("deny")) p.commandsDeny = names(body["deny"], where + " deny");
    if (commands) {
        for (const auto* list : {&p.commandsAllow, &p.commandsDeny})
            for (const auto& c : *list)
                if (std::find(commands->begin(), commands->end(), c) == commands->end())
                    malformed(where, "names \"" + c + "\", which is not a command of its manifest");
    }
    if (body.contains("scope")) {
        const json& scope = body["scope"];
        onlyMembers(scope, {"allow", "deny"}, where + " scope");
        if (scope.contains("allow")) p.scopeAllow = entries(scope["allow"], where + " scope allow");
        if (scope.contains("deny")) p.scopeDeny = entries(scope["deny"], where + " scope deny");
    }
    return p;
}

void addPermission(Manifest& m, Permission p, const std::string& where) {
    // The id is copied out before p is moved, since both the map key and the error text need it.
    std::string id = p.identifier;
    if (!m.permissions.emplace(id, std::move(p)).second) malformed(where, "permission \"" + id + "\" given twice");
}

// Expands the capability's references; one instance per grant.
struct GrantForming {
    GrantForming(const ManifestTable& m, const Capability& c) : manifests(m), capability(c) {}

    const ManifestTable& manifests;
    const Capability& capability;
    PermissionGrant grant;
    std::uint64_t counter = 0;
    const PermissionReference* top = nullptr;
    std::vector<std::string> openSets;  // sets being expanded, to catch one that contains itself

    // Reads top, so it may run only after formPermissionGrant has set it. The text adds the
    // capability's own reference when the failing one was reached through a set.
    [[noreturn]] void fail(const std::string& ref, const std::string& what) const {
        std::string text = "permission reference " + ref + ": " + what;
        if (ref != top->identifier) text += " (reached from " + top->identifier + ")";
        throw std::runtime_error(text);
    }

    void reference(const std::string& ref) {
        // The last colon splits manifest key from name, because keys may contain colons
        // themselves: "core:window:allow-close" gives key "core:window" and name "allow-close".
        // Without a colon the name belongs to the app manifest.
        auto colon = ref.rfind(':');
        std::string key = colon == std::string::npos ? std::string(kAppManifest) : ref.substr(0, colon);
        auto m = manifests.find(key);
        if (m == manifests.end()) fail(ref, "no manifest \"" + key + "\"");
        expand(m->first, m->second, colon == std::string::npos ? ref : ref.substr(colon + 1), ref);
    }

    // Resolves a name inside one manifest, recursing through sets until apply receives single
    // permissions. "default" is looked up only as the default set, and for other names a set comes
    // before a permission of the same name. The ref argument serves the error texts alone.
    void expand(const std::string& key, const Manifest& m, const std::string& name, const std::string& ref) {
        const PermissionSet* set = nullptr;
        if (name == "default") {
            if (!m.defaultSet) fail(ref, "manifest \"" + key + "\" has no default set");
            set = &*m.defaultSet;
        } else if (auto s = m.sets.find(name); s != m.sets.end()) {
            set = &s->second;
        }
        if (set) {
            std::string id = key + ":" + name;
            if (std::find(openSets.begin(), openSets.end(), id) != openSets.end()) fail(ref, "set contains itself");
            openSets.push_back(id);
            // A member with a colon is a full reference and may lead into another manifest. A bare
            // member stays in this one, and its manifest key is put in front for error texts
            // unless it is the app manifest.
            for (const auto& member : set->members) {
                if (member.find(':') != std::string::npos) reference(member);
                else expand(key, m, member, key == kAppManifest ? member : key + ":" + member);
            }
            // Removing the id leaves only the sets on the current path in the list. Two branches
            // may therefore reach the same set without being mistaken for a cycle.
            openSets.pop_back();
            return;
        }
        auto p = m.permissions.find(name);
        if (p == m.permissions.end()) fail(ref, "no permission or set \"" + name + "\" in manifest \"" + key + "\"");
        apply(key, p->second);
    }

    // Combines the entries given with the capability's reference and the permission's own. When
    // the reference names a set, each permission reached through it gets the same inline entries.
    void apply(const std::string& key, const Permission& p) {
        Scope scope;
        if (top->inlineScope) scope = *top->inlineScope;
        scope.allow.insert(scope.allow.end(), p.scopeAllow.begin(), p.scopeAllow.end());
        scope.deny.insert(scope.deny.end(), p.scopeDeny.begin(), p.scopeDeny.end());
        if (p.commandsAllow.empty() && p.commandsDeny.empty()) {
            // A scope-only permission widens the whole service, not single commands.
            Scope& global = grant.globalScopes[serviceKey(key)];
            global.allow.insert(global.allow.end(), scope.allow.begin(), scope.allow.end());
            global.deny.insert(global.deny.end(), scope.deny.begin(), scope.deny.end());
            return;
        }
        std::optional<std::uint64_t> scopeId;
        // An empty scope gets no id, so an entry without scopeId means that no command scope was
        // given. Otherwise ids count up from 1, and all commands of this permission share the one
        // stored scope.
        if (!scope.empty()) {
            scopeId = ++counter;
            grant.commandScopes.emplace(*scopeId, std::move(scope));
        }
        for (const auto& c : p.commandsAllow) addEntries(grant.allowed, fullName(key, c), scopeId);
        for (const auto& c : p.commandsDeny) addEntries(grant.denied, fullName(key, c), scopeId);
    }

    // One entry per origin; no origins leaves the name out rather than listed with nothing.
    void addEntries(std::map<std::string, std::vector<GrantEntry>>& table, const std::string& name,
                    std::optional<std::uint64_t> scopeId) const {
        if (capability.origins.empty()) return;
        auto& list = table[name];
        for (const auto& origin : capability.origins)
            list.push_back(GrantEntry{origin, capability.windows, capability.webviews, scopeId});
    }
};

// Matches greedily and returns only to the latest star, letting it take one more character each
// time. For "a*b" against "axbxb" the star first takes "x", and the following "b" ends the pattern
// too early. It then retries with "xb" and "xbx", after which the last "b" completes the match.
bool wildcard(std::string_view pattern, std::string_view value) {
    std::size_t p = 0, v = 0, star = std::string_view::npos, mark = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = v;
        } else if (p < pattern.size() && pattern[p] == value[v]) {
            ++p;
            ++v;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            v = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Splits at each slash and keeps empty pieces: "/a/b" gives "", "a", "b", and an empty text gives
// one empty component. The leading empty piece is what sets an absolute path apart from a relative
// one. The views point into s, which must outlive them.
std::vector<std::string_view> components(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        auto slash = s.find('/', start);
        out.push_back(s.substr(start, slash - start));
        if (slash == std::string_view::npos) return out;
        start = slash + 1;
    }
}

// An empty pattern list matches no label.
bool anyMatch(const std::vector<std::string>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return globMatch(p, label); });
}

// A local pattern looks only at the local flag and ignores the address. A remote pattern never
// fits a local page, even if its text would match.
bool originMatches(const OriginPattern& pattern, const CallOrigin& origin) {
    if (pattern.kind == OriginKind::Local) return origin.local;
    return !origin.local && urlMatch(pattern.pattern, origin.url);
}

// A leading variable becomes its folder; anything unresolved stays literal (and so relative).
std::string substitute(std::string_view pattern, const VariableResolver& resolve) {
    auto slash = pattern.find('/');
    std::string_view first = pattern.substr(0, slash);
    const auto& vars = scopeVariables();
    // The variable must fill the whole first component, so "$HOME/x" is replaced but "$HOMES/x"
    // and "a/$HOME" are not.
    if (!resolve || first.empty() || first.front() != '$' || std::find(vars.begin(), vars.end(), first) == vars.end())
        return std::string(pattern);
    auto folder = resolve(first);
    // An empty or relative folder would turn "$X/**" into "/**": keep the entry inert instead.
    if (!folder || folder->empty() || folder->front() != '/') return std::string(pattern);
    // Trailing slashes go, because "/home/u/" joined with "/docs" would leave an empty component
    // that globMatch counts. A folder of "/" becomes empty here, so "$HOME/a" turns into "/a" and
    // a bare "$HOME" into "/".
    std::string base = *folder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (slash == std::string_view::npos) return base.empty() ? "/" : base;
    return base + std::string(pattern.substr(slash));
}

// An entry that is no object, or has no text under key, matches nothing. Variables are replaced
// for keys other than "url", whose patterns are matched as written.
bool entryMatches(const json& entry, std::string_view key, std::string_view value, const VariableResolver& resolve) {
    if (!entry.is_object()) return false;
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return false;
    const auto& pattern = it->get_ref<const std::string&>();
    if (key == "url") return urlMatch(pattern, value);
    return globMatch(substitute(pattern, resolve), value);
}

}  // namespace

ManifestTable parseManifests(const json& data) {
    if (!data.is_object()) malformed("manifest table", "expected an object");
    ManifestTable table;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const json& body = it.value();
        const std::string where = "manifest " + key;
        onlyMembers(body, {"commands", "default", "permissions", "sets"}, where);
        Manifest m;
        // Kept optional to tell a missing list from an empty one: without a list, permissions may
        // name any command, while an empty list makes every named command malformed.
        std::optional<std::vector<std::string>> commands;
        if (body.contains("commands")) {
            commands = names(body["commands"], where + " commands");
            // Every command has its allow/deny pair; the data lists only the command names.
            for (const auto& c : *commands) {
                // The command read_dir yields "allow-read-dir" and "deny-read-dir". These pairs go
                // in before the listed permissions, so a listed one with the same identifier is
                // refused as given twice.
                addPermission(m, Permission{"allow-" + dashed(c), {c}, {}, {}, {}}, where);
                addPermission(m, Permission{"deny-" + dashed(c), {}, {c}, {}, {}}, where);
            }
        }
        if (body.contains("permissions")) {
            const json& extra = body["permissions"];
            if (!extra.is_object()) malformed(where + " permissions", "expected an object");
            for (auto p = extra.begin(); p != extra.end(); ++p)
                addPermission(m, parsePermission(p.key(), p.value(), commands ? &*commands : nullptr,
                                                 where + " permission " + p.key()), where);
        }
        // Members of the default and the other sets are not looked up yet. An unknown name is
        // reported by formPermissionGrant, and only if the capability reaches it.
        if (body.contains("default"))
            m.defaultSet = PermissionSet{"default", names(body["default"], where + " default")};
        if (body.contains("sets")) {
            const json& sets = body["sets"];
            if (!sets.is_object()) malformed(where + " sets", "expected an object");
            for (auto s = sets.begin(); s != sets.end(); ++s)
                m.sets.emplace(s.key(), PermissionSet{s.key(), names(s.value(), where + " set " + s.key())});
        }
        table.emplace(key, std::move(m));
    }
    return table;
}

Capability parseCapability(const json& data) {
    onlyMembers(data, {"identifier", "description", "windows", "webviews", "origins", "permissions"}, "capability");
    Capability c;
    if (data.contains("identifier")) {
        if (!data["identifier"].is_string()) malformed("capability identifier", "expected a text");
        c.identifier = data["identifier"].get<std::string>();
    }
    if (data.contains("windows")) c.windows = names(data["windows"], "capability windows");
    if (data.contains("webviews")) c.webviews = names(data["webviews"], "capability webviews");

    // Required: a capability without origins or references would silently grant nothing.
    if (!data.contains("origins") || !data["origins"].is_array()) malformed("capability origins", "expected a list");
    for (const auto& o : data["origins"]) {
        if (o == "local") {
            c.origins.push_back({OriginKind::Local, {}});
        } else {
            // Whatever is not the text "local" must be an object with the single member "remote",
            // so any other text throws here.
            onlyMembers(o, {"remote"}, "capability origin");
            if (!o.contains("remote") || !o["remote"].is_string())
                malformed("capability origin", "expected \"local\" or {\"remote\": pattern}");
            c.origins.push_back({OriginKind::Remote, o["remote"].get<std::string>()});
        }
    }

    if (!data.contains("permissions") || !data["permissions"].is_array())
        malformed("capability permissions", "expected a list");
    for (const auto& r : data["permissions"]) {
        if (r.is_string()) {
            c.permissions.push_back({r.get<std::string>(), std::nullopt});
            continue;
        }
        onlyMembers(r, {"identifier", "allow", "deny"}, "capability permission");
        if (!r.contains("identifier") || !r["identifier"].is_string())
            malformed("capability permission", "expected an identifier");
        const std::string id = r["identifier"].get<std::string>();
        // An object without allow or deny carries an empty scope, which apply treats like a
        // reference written as plain text.
        Scope scope;
        if (r.contains("allow")) scope.allow = entries(r["allow"], "capability permission " + id + " allow");
        if (r.contains("deny")) scope.deny = entries(r["deny"], "capability permission " + id + " deny");
        c.permissions.push_back({id, std::move(scope)});
    }
    return c;
}

PermissionGrant formPermissionGrant(const ManifestTable& manifests, const Capability& capability) {
    GrantForming forming(manifests, capability);
    // Recorded from the table, so it holds even when the capability grants nothing from the app
    // manifest.
    forming.grant.hasAppManifest = manifests.count(std::string(kAppManifest)) > 0;
    for (const auto& ref : capability.permissions) {
        // top must be set before reference runs: apply takes the inline scope from it and fail
        // names it. It points into capability, which has to outlive the forming.
        forming.top = &ref;
        forming.reference(ref.identifier);
    }
    // The grant is a member, not a local variable, so without the explicit move it would be
    // copied.
    return std::move(forming.grant);
}

std::optional<std::vector<GrantEntry>> resolveAccess(const PermissionGrant& grant, std::string_view command,
                                                     std::string_view windowLabel, std::string_view webviewLabel,
                                                     const CallOrigin& origin) {
    const std::string name(command);
    // A name in the denied table refuses the call for all windows and origins, since the entries
    // stored there are not consulted.
    if (grant.denied.count(name)) return std::nullopt;
    auto it = grant.allowed.find(name);
    if (it == grant.allowed.end()) return std::nullopt;
    // An entry is kept when its origin fits and either label matches: a window pattern covers the
    // webviews in that window, whatever their own labels. If nothing is kept the result is no
    // access, never an empty list.
    std::vector<GrantEntry> kept;
    for (const auto& e : it->second)
        if (originMatches(e.origin, origin) && (anyMatch(e.webviews, webviewLabel) || anyMatch(e.windows, windowLabel)))
            kept.push_back(e);
    if (kept.empty()) return std::nullopt;
    return kept;
}

std::string refusalText(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

bool globMatch(std::string_view pattern, std::string_view value) {
    const auto pat = components(pattern);
    const auto val = components(value);
    // reach[j]: the pattern components so far match the first j value components.
    std::vector<char> reach(val.size() + 1, 0), next(val.size() + 1);
    reach[0] = 1;
    for (const auto& pc : pat) {
        if (pc == "**") {
            char any = 0;
            // "**" takes any number of components, so once one position is reachable all later
            // ones are as well.
            for (std::size_t j = 0; j <= val.size(); ++j) next[j] = any = static_cast<char>(any || reach[j]);
        } else {
            // Every other component must consume exactly one value component, so position 0 drops
            // out. It has to be cleared explicitly, because after the swap next still holds an
            // older row.
            next[0] = 0;
            for (std::size_t j = 1; j <= val.size(); ++j) next[j] = reach[j - 1] && wildcard(pc, val[j - 1]);
        }
        reach.swap(next);
    }
    return reach[val.size()];
}

bool urlMatch(std::string_view pattern, std::string_view value) { return wildcard(pattern, value); }

bool scopeAllows(const std::vector<const Scope*>& scopes, std::string_view key, std::string_view value,
                 const VariableResolver& resolve) {
    auto matches = [&](const std::vector<json>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const json& e) { return entryMatches(e, key, value, resolve); });
    };
    // The deny lists of all scopes are read before any allow list, so a deny in the last scope
    // beats an allow in the first. Null scopes are skipped, and with no scopes at all the answer
    // is false.
    for (const Scope* s : scopes)
        if (s && matches(s->deny)) return false;
    return std::any_of(scopes.begin(), scopes.end(), [&](const Scope* s) { return s && matches(s->allow); });
}

namespace {

// The pattern positions reachable once more: a "**" may also match no component.
void closeOverStars(const std::vector<std::string>& parts, std::vector<char>& states) {
    // Ascending order lets one pass carry a mark through several "**" in a row.
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (states[i] && parts[i] == "**") states[i + 1] = 1;
}

// Advances all marked positions by one path component, where states[i] means that the first i
// parts match what was read so far. A "**" keeps its own position and may take more, while another
// part moves on by one if it matches. states needs one slot more than parts.
std::vector<char> step(const std::vector<std::string>& parts, const std::vector<char>& states, std::string_view component) {
    std::vector<char> next(states.size(), 0);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!states[i]) continue;
        if (parts[i] == "**") next[i] = 1;
        else if (wildcard(parts[i], component)) next[i + 1] = 1;
    }
    closeOverStars(parts, next);
    return next;
}

}  // namespace

FolderScopeCheck::FolderScopeCheck(const std::vector<const Scope*>& scopes, std::string_view folder,
                                   const VariableResolver& resolve) {
    // "/" would split into two empty components, but its child "/x" into "" and "x". An empty base
    // gives the single leading component that the children share.
    std::string base = folder == "/" ? std::string() : std::string(folder);
    auto folderParts = components(base);
    auto add = [&](const std::vector<json>& list, std::vector<Pattern>& into) {
        for (const auto& entry : list) {
            if (!entry.is_object()) continue;
            auto it = entry.find("path");
            if (it == entry.end() || !it->is_string()) continue;
            Pattern p;
            const std::string pattern = substitute(it->get_ref<const std::string&>(), resolve);
            // The parts are copied into strings because the views point into pattern, which ends
            // with this loop pass.
            for (auto part : components(pattern)) p.parts.emplace_back(part);
            p.states.assign(p.parts.size() + 1, 0);
            p.states[0] = 1;
            closeOverStars(p.parts, p.states);
            for (auto c : folderParts) p.states = step(p.parts, p.states, c);
            into.push_back(std::move(p));
        }
    };
    for (const Scope* s : scopes)
        if (s) add(s->deny, deny_), add(s->allow, allow_);
}

// Takes name as one component without splitting it, and works on a copy of the states, so calls do
// not affect each other. A pattern with no marked position cannot match below this folder and is
// passed over.
bool FolderScopeCheck::allows(std::string_view name) const {
    auto matches = [&](const Pattern& p) {
        if (std::none_of(p.states.begin(), p.states.end(), [](char c) { return c != 0; })) return false;
        return step(p.parts, p.states, name).back() != 0;
    };
    if (std::any_of(deny_.begin(), deny_.end(), matches)) return false;
    return std::any_of(allow_.begin(), allow_.end(), matches);
}

const std::vector<std::string>& scopeVariables() {
    // substitute compares against these texts with their "$" included, so a variable missing here
    // stays literal even if the resolver knows it.
    static const std::vector<std::string> names{
        "$AUDIO", "$CACHE", "$CONFIG", "$DATA", "$LOCALDATA", "$DOCUMENT", "$DOWNLOAD", "$PICTURE",
        "$PUBLIC", "$VIDEO", "$RESOURCE", "$TEMP", "$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE",
        "$APPLOG", "$DESKTOP", "$EXE", "$FONT", "$HOME", "$RUNTIME", "$TEMPLATE"};
    return names;
}

}  // namespace lyrova::acl
