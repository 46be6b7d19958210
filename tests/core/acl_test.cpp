// The grant formed from the built-in manifests and capability, the per-call test and the scope globs.
#include "core/acl.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "core/manifest_data.hpp"

namespace lyrova::acl {
namespace {

// Parsed on the first call and kept until the process ends, so the tests share one table and must
// only read it. If parsing throws, the static stays unset and the next call tries again.
const ManifestTable& realManifests() {
    static const ManifestTable table = parseManifests(json::parse(manifest::manifestsJson()));
    return table;
}

// Built once from realManifests(). Since it lives until the process ends, tests may keep
// references and Scope pointers into it.
const PermissionGrant& realGrant() {
    static const PermissionGrant grant =
        formPermissionGrant(realManifests(), parseCapability(json::parse(manifest::capabilityJson())));
    return grant;
}

// A main-window capability with the given references, resolved against the real manifests.
PermissionGrant grantOf(const json& references, const ManifestTable& manifests = realManifests()) {
    // The inner braces matter to the JSON library: {"main"} becomes an array of one string, while
    // the outer list of name and value pairs becomes an object. The references stay an array, even
    // when there is only one.
    json cap = {{"windows", {"main"}}, {"origins", {"local"}}, {"permissions", references}};
    return formPermissionGrant(manifests, parseCapability(cap));
}

// A call from the program's own page: the flag alone marks it local, so no address is given.
// Remote origins in the tests set the flag to false and carry a URL.
const CallOrigin kLocal{true, ""};

// Takes the text between the prefix and the bar. In plugin:fs|read_file the bar is at index 9, so
// 9 - 7 = 2 characters from index 7 give fs. A name without the prefix counts as program.
std::string serviceOf(const std::string& name) {
    if (name.rfind("plugin:", 0) != 0) return "program";
    return name.substr(7, name.find('|') - 7);
}

// The reverse of serviceOf: program is only a label in the table below, so its commands keep their
// bare names and match the keys of the grant.
std::string fullName(const std::string& service, const std::string& command) {
    return service == "program" ? command : "plugin:" + service + "|" + command;
}

// The allowed table: "name" once, "name:N" N times.
const std::vector<std::pair<std::string, std::string>> kAllowedTable = {
    {"program", "check_android_manage_storage open_android_manage_storage_settings open_media read_android_uri "
                "read_library_folder save_android_uri select_folder"},
    {"app", "bundle_type identifier name register_listener remove_listener version host_version"},
    {"dialog", "ask confirm message open:2 save:2"},
    {"event", "emit emit_to listen unlisten"},
    {"fs", "exists mkdir read_dir read_file read_text_file remove write_text_file"},
    {"image", "from_bytes from_path new rgba size"},
    {"menu", "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
             "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
             "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text"},
    {"opener", "open_url"},
    {"os", "arch exe_extension family locale:2 os_type platform version"},
    {"path", "basename:2 dirname:2 extname:2 is_absolute:2 join:3 normalize:2 resolve:2 resolve_directory:3"},
    {"resources", "close"},
    {"shell", "open:2"},
    {"tray", "get_by_id new remove_by_id set_icon set_icon_as_template set_menu set_show_menu_on_left_click "
             "set_temp_dir_path set_title set_tooltip set_visible"},
    {"webview", "get_all_webviews:2 internal_toggle_devtools:2 set_webview_focus webview_position:2 webview_size:2"},
    {"window", "available_monitors:2 center close current_monitor:2 cursor_position:2 get_all_windows:2 "
               "inner_position:2 inner_size:2 internal_toggle_maximize:2 is_always_on_top:2 is_closable:2 "
               "is_decorated:2 is_enabled:2 is_focused:2 is_fullscreen:2 is_maximizable:2 is_maximized:3 "
               "is_minimizable:2 is_minimized:2 is_resizable:2 is_visible:2 maximize minimize monitor_from_point:2 "
               "outer_position:2 outer_size:2 primary_monitor:2 scale_factor:2 set_focus start_dragging theme:2 "
               "title:2 toggle_maximize unmaximize"},
};

// Full name -> expected number of entries.
std::map<std::string, std::size_t> expectedAllowed() {
    // Expands the table into the form of the grant's own map. A name listed twice for a service
    // would overwrite the first, and the total checked by the caller would then fall short of 125.
    std::map<std::string, std::size_t> out;
    for (const auto& [service, list] : kAllowedTable) {
        // The stream splits on blanks. The long rows are adjacent literals joined into one string,
        // so a fragment that continues on the next line has to end in a blank, or two names would
        // fuse.
        std::istringstream words(list);
        for (std::string w; words >> w;) {
            auto colon = w.find(':');
            // For locale:2 the colon is at 6, giving the name locale and the count 2. Without a
            // colon, find returns npos, the count is 1 and substr(0, npos) keeps the whole word.
            std::size_t count = colon == std::string::npos ? 1 : std::stoul(w.substr(colon + 1));
            out[fullName(service, w.substr(0, colon))] = count;
        }
    }
    return out;
}

// Counts entries where the map's size counts names; the two differ when several permissions grant
// the same command. The start value is a size_t so that the sum is not carried in an int.
std::size_t entryCount(const std::map<std::string, std::vector<GrantEntry>>& table) {
    return std::accumulate(table.begin(), table.end(), std::size_t{0},
                           [](std::size_t n, const auto& kv) { return n + kv.second.size(); });
}

json paths(std::initializer_list<const char*> patterns) {
    // Starting from an explicit array makes an empty pattern list compare as [] and not as null.
    // The double braces below add an object such as {"path": "/b"}.
    json out = json::array();
    for (const char* p : patterns) out.push_back({{"path", p}});
    return out;
}

// ---- the grant of the main window -------------------------------------------------

TEST(AclGrant, HasTheTableSize) {
    const auto& g = realGrant();
    EXPECT_TRUE(g.hasAppManifest);
    // 125 names hold 170 entries. The 45 extra ones come from names granted more than once, such
    // as plugin:path|join with three; the window service alone has 34 names and 61 entries.
    EXPECT_EQ(g.allowed.size(), 125u);
    EXPECT_EQ(entryCount(g.allowed), 170u);
    EXPECT_TRUE(g.denied.empty());
}

TEST(AclGrant, EveryEntryIsLocalMainWindowAndOnlyOpenUrlCarriesAScope) {
    for (const auto& [name, list] : realGrant().allowed) {
        SCOPED_TRACE(name);
        // With an empty list the loop below would check nothing and still pass.
        ASSERT_FALSE(list.empty());
        for (const auto& e : list) {
            EXPECT_EQ(e.origin.kind, OriginKind::Local);
            EXPECT_EQ(e.windows, std::vector<std::string>{"main"});
            EXPECT_TRUE(e.webviews.empty());
            // An empty optional means that the entry has no command scope of its own. Only
            // open_url expects an id, and that id is the key into commandScopes.
            std::optional<std::uint64_t> want;
            if (name == "plugin:opener|open_url") want = 1;
            EXPECT_EQ(e.scopeId, want);
        }
    }
}

TEST(AclGrant, CommandScopeOneAndTheFileSystemGlobalScope) {
    const auto& g = realGrant();
    // The sizes are asserted before at() is used, which would throw on a missing key. Command
    // scopes are keyed by number and global scopes by service name, so a global scope covers the
    // service and not a single entry.
    ASSERT_EQ(g.commandScopes.size(), 1u);
    ASSERT_EQ(g.commandScopes.count(1), 1u);
    const Scope& urls = g.commandScopes.at(1);
    EXPECT_EQ(json(urls.allow), json::parse(R"([{"url": "https://lyrova.invalid/*"}])"));
    EXPECT_TRUE(urls.deny.empty());

    ASSERT_EQ(g.globalScopes.size(), 1u);
    ASSERT_EQ(g.globalScopes.count("fs"), 1u);
    const Scope& fs = g.globalScopes.at("fs");
    // JSON arrays compare in order, so this fixes the sequence of the patterns as well as their
    // presence.
    EXPECT_EQ(json(fs.allow), paths({"$DOWNLOAD/**", "$DOCUMENT/**", "$MUSIC/**", "$AUDIO/**", "$APPDATA/**", "**"}));
    EXPECT_TRUE(fs.deny.empty());
}

TEST(AclGrant, NamesAndCountsPerServiceMatchTheTable) {
    const auto expected = expectedAllowed();
    // Guards the table itself: a lost or repeated name is reported here before the grant is
    // compared with it.
    ASSERT_EQ(expected.size(), 125u);
    // Grouping by service keeps a failure message down to the services that differ. Both sides are
    // filled from maps sorted by full name, so the lists can be compared without sorting.
    std::map<std::string, std::vector<std::string>> want, got;
    for (const auto& [name, count] : expected) want[serviceOf(name)].push_back(name);
    for (const auto& [name, list] : realGrant().allowed) got[serviceOf(name)].push_back(name);
    EXPECT_EQ(got, want);
    // The comparison above saw names only; this pass checks how many entries each name has. The
    // iterator is asserted first because reading through end() would be undefined.
    for (const auto& [name, count] : expected) {
        auto it = realGrant().allowed.find(name);
        ASSERT_NE(it, realGrant().allowed.end()) << name;
        EXPECT_EQ(it->second.size(), count) << name;
    }
}

// ---- testing one call -------------------------------------------------------------

TEST(AclAccess, GrantedNamesFromTheMainWindowKeepAllTheirEntries) {
    // The number is the count of entries that must survive the test of window and origin. In the
    // real grant they are all local and for main, so this equals the count in the table above.
    struct Row { std::string name; std::size_t entries; };
    const std::vector<Row> rows = {
        {"plugin:fs|read_file", 1},       {"plugin:path|join", 3},
        {"plugin:path|resolve_directory", 3}, {"plugin:window|is_maximized", 3},
        {"plugin:window|internal_toggle_maximize", 2}, {"plugin:window|start_dragging", 1},
        {"plugin:window|close", 1},       {"plugin:dialog|open", 2},
        {"plugin:os|locale", 2},          {"plugin:shell|open", 2},
        {"plugin:opener|open_url", 1},    {"select_folder", 1},
        {"check_android_manage_storage", 1}, {"read_android_uri", 1},
        {"read_library_folder", 1},       {"open_media", 1},
    };
    for (const auto& r : rows) {
        auto kept = resolveAccess(realGrant(), r.name, "main", "main", kLocal);
        // Has to be an assertion, because reading the size through an empty optional would be
        // undefined.
        ASSERT_TRUE(kept.has_value()) << r.name;
        EXPECT_EQ(kept->size(), r.entries) << r.name;
    }
    auto read = resolveAccess(realGrant(), "plugin:fs|read_file", "main", "main", kLocal);
    // read_file carries no command scope, which leaves the global scope of fs as the one that
    // applies. The next line reads open_url's entry without a check, relying on the loop having
    // asserted the same call.
    EXPECT_FALSE(read->front().scopeId.has_value());
    EXPECT_EQ(resolveAccess(realGrant(), "plugin:opener|open_url", "main", "main", kLocal)->front().scopeId, 1u);
}

TEST(AclAccess, RefusesWhatTheGrantDoesNotHold) {
    struct Row { std::string name, window; CallOrigin origin; };
    const CallOrigin remote{false, "https://example.com/index.html"};
    // The rows cover commands that were not granted, names with one part in another case, a wrong
    // window label, a remote page and the empty name. Names and labels are compared with case, so
    // Main is not main.
    const std::vector<Row> rows = {
        {"plugin:fs|copy_file", "main", kLocal},   {"plugin:os|hostname", "main", kLocal},
        {"plugin:window|set_title", "main", kLocal}, {"analyze_volume", "main", kLocal},
        {"plugin:FS|read_file", "main", kLocal},   {"Plugin:fs|read_file", "main", kLocal},
        {"Select_folder", "main", kLocal},         {"plugin:fs|read_file", "settings", kLocal},
        {"select_folder", "Main", kLocal},         {"plugin:fs|read_file", "main", remote},
        {"select_folder", "main", remote},         {"", "main", kLocal},
    };
    for (const auto& r : rows) {
        EXPECT_FALSE(resolveAccess(realGrant(), r.name, r.window, r.window, r.origin).has_value()) << r.name;
        // The text is built from the name alone and does not tell whether the name, the window or
        // the origin was at fault. It is also what callers of the channel receive.
        EXPECT_EQ(refusalText(r.name), "Command " + r.name + " not allowed by ACL");
    }
    EXPECT_EQ(refusalText("plugin:fs|copy_file"), "Command plugin:fs|copy_file not allowed by ACL");
}

TEST(AclAccess, DeniedNameWinsOverAllowed) {
    // The two references fill separate tables, and the allowed entry stays in place. The refusal
    // therefore comes from resolveAccess looking at the denied names, not from forming the grant.
    auto g = grantOf({"core:window:allow-close", "core:window:deny-close"});
    EXPECT_EQ(g.allowed.count("plugin:window|close"), 1u);
    EXPECT_EQ(g.denied.count("plugin:window|close"), 1u);
    EXPECT_FALSE(resolveAccess(g, "plugin:window|close", "main", "", kLocal).has_value());
}

TEST(AclAccess, RemoteOriginsAndWebviewPatterns) {
    // The extra braces around remote make an array that holds one object; with one pair fewer,
    // origins would be a plain object.
    json cap = {{"windows", {"tool-*"}},
                {"webviews", {"panel"}},
                {"origins", {{{"remote", "https://*.example.com/*"}}}},
                {"permissions", {"core:window:allow-close"}}};
    auto g = formPermissionGrant(realManifests(), parseCapability(cap));
    const CallOrigin good{false, "https://app.example.com/a/b"};
    // Either label is enough: tool-1 fits the window pattern tool-*, and panel fits the webview
    // pattern although the window is other. With other and x neither fits, so the call is refused.
    EXPECT_TRUE(resolveAccess(g, "plugin:window|close", "tool-1", "x", good).has_value());
    EXPECT_TRUE(resolveAccess(g, "plugin:window|close", "other", "panel", good).has_value());
    EXPECT_FALSE(resolveAccess(g, "plugin:window|close", "other", "x", good).has_value());
    // The origin has to fit as well as a label. This address is outside *.example.com, and the
    // local call below fails because the capability lists no local origin.
    EXPECT_FALSE(resolveAccess(g, "plugin:window|close", "tool-1", "x", {false, "https://example.org/"}).has_value());
    EXPECT_FALSE(resolveAccess(g, "plugin:window|close", "tool-1", "x", kLocal).has_value());
}

// ---- forming a grant ----------------------------------------------------------------

TEST(AclForming, CoreDefaultReachesTheBuiltInDefaultSetsOnly) {
    auto g = grantOf({"core:default"});
    EXPECT_EQ(g.allowed.count("plugin:window|is_maximized"), 1u);
    EXPECT_EQ(g.allowed.count("plugin:window|set_title"), 0u);
    EXPECT_EQ(g.allowed.count("plugin:webview|set_webview_focus"), 0u);
    EXPECT_EQ(g.allowed.count("plugin:app|host_version"), 1u);
    // One summand for each of the nine core services, from app with 7 to window with 26: 88 names.
    // Webview has 4 here against 5 in the main window's grant, because set_webview_focus is not in
    // its default set.
    EXPECT_EQ(g.allowed.size(), 7u + 4 + 5 + 22 + 8 + 1 + 11 + 4 + 26);
    // Equal totals mean that no command came in through two of the sets.
    EXPECT_EQ(entryCount(g.allowed), g.allowed.size());
    EXPECT_TRUE(g.globalScopes.empty());
}

TEST(AclForming, OpenerDefaultSetAddsTheDefaultUrlsToTheGlobalScope) {
    auto g = grantOf({"opener:default"});
    EXPECT_EQ(g.allowed.count("plugin:opener|open_url"), 1u);
    EXPECT_EQ(g.allowed.count("plugin:opener|reveal_item_in_dir"), 1u);
    EXPECT_EQ(g.allowed.size(), 2u);
    // The default URLs belong to the service as a whole: they appear in the global scope under
    // opener, and no numbered command scope is made for open_url.
    EXPECT_TRUE(g.commandScopes.empty());
    ASSERT_EQ(g.globalScopes.count("opener"), 1u);
    EXPECT_EQ(json(g.globalScopes.at("opener").allow),
              json::parse(R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])"));
}

TEST(AclForming, InlineScopeOnACommandPermissionNumbersScopesFromOne) {
    // Numbers follow the order of the references: read_file gets 1 and exists gets 2, although its
    // scope holds only a deny list. The plain string for mkdir brings no scope and uses up no
    // number.
    auto g = grantOf({{{"identifier", "fs:allow-read-file"}, {"allow", paths({"/a/**"})}},
                      {{"identifier", "fs:allow-exists"}, {"deny", paths({"/b"})}},
                      "fs:allow-mkdir"});
    ASSERT_EQ(g.commandScopes.size(), 2u);
    EXPECT_EQ(g.allowed.at("plugin:fs|read_file").front().scopeId, 1u);
    EXPECT_EQ(g.allowed.at("plugin:fs|exists").front().scopeId, 2u);
    EXPECT_FALSE(g.allowed.at("plugin:fs|mkdir").front().scopeId.has_value());
    EXPECT_EQ(json(g.commandScopes.at(2).deny), paths({"/b"}));
}

TEST(AclForming, UnknownReferencesThrowNamingThem) {
    // These fail in different ways: an unknown permission, an unknown bare name, an unknown
    // service, a core service that does not exist, a manifest without a default set and an
    // identifier with an extra part.
    for (const std::string ref : {"fs:allow-nothing", "no-such-ability", "nowhere:allow-x", "core:nothing:default",
                                  "fs:default", "core:window:allow-set-title:x"}) {
        try {
            grantOf({ref});
            ADD_FAILURE() << ref << " formed a grant";
        } catch (const std::runtime_error& e) {
            // The message must hold the reference as it was written, so that a broken capability
            // can be traced to its line. An exception of another type would escape this handler
            // and fail the test.
            EXPECT_NE(std::string(e.what()).find(ref), std::string::npos) << e.what();
        }
    }
}

TEST(AclForming, MissingMemberThrowsNamingMemberAndReference) {
    // The set names allow-b, but only the command a exists. Parsing accepts that, as this call is
    // outside the try block; the gap shows only when a grant is formed from the set.
    auto table = parseManifests(json::parse(R"({"x": {"commands": ["a"], "sets": {"s": ["allow-a", "allow-b"]}}})"));
    try {
        grantOf({"x:s"}, table);
        FAIL();
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        // Both names are needed: x:allow-b is what could not be found, and x:s is the reference
        // that led there.
        EXPECT_NE(what.find("x:allow-b"), std::string::npos) << what;
        EXPECT_NE(what.find("x:s"), std::string::npos) << what;
    }
}

TEST(AclForming, SetsExpandRecursivelyInOrderAndASetContainingItselfThrows) {
    // A member without a prefix is looked up in its own manifest, while y:default and loop:s name
    // their manifest. The loop runs from s to t and back to s under its full name, so both
    // spellings must count as the same set.
    auto table = parseManifests(json::parse(R"({
        "x": {"commands": ["a", "b"], "sets": {"inner": ["allow-b"], "outer": ["allow-a", "inner", "y:default"]}},
        "y": {"commands": ["c"], "default": ["allow-c"]},
        "loop": {"commands": ["a"], "sets": {"s": ["allow-a", "t"], "t": ["loop:s"]}}
    })"));
    // x:outer gives a, then b through inner, then c through y:default. x:inner gives b again, and
    // the repeat is kept as a second entry rather than merged, hence 1, 2 and 1.
    auto g = grantOf({"x:outer", "x:inner"}, table);
    EXPECT_EQ(g.allowed.at("plugin:x|a").size(), 1u);
    EXPECT_EQ(g.allowed.at("plugin:x|b").size(), 2u);
    EXPECT_EQ(g.allowed.at("plugin:y|c").size(), 1u);
    // This table has no __app-acl__ key, unlike the real manifests.
    EXPECT_FALSE(g.hasAppManifest);
    // Without a check for sets already being expanded, this reference would recurse without end.
    EXPECT_THROW(grantOf({"loop:s"}, table), std::runtime_error);
}

TEST(AclForming, OneEntryPerOrigin) {
    json cap = {{"windows", {"main"}},
                {"origins", {"local", {{"remote", "https://a/*"}}}},
                {"permissions", {"main-ability"}}};
    auto g = formPermissionGrant(realManifests(), parseCapability(cap));
    // One permission and two origins make two entries, in the order of the origins: index 0 is the
    // local one, index 1 the remote one with its pattern.
    ASSERT_EQ(g.allowed.at("select_folder").size(), 2u);
    EXPECT_EQ(g.allowed.at("select_folder")[1].origin.pattern, "https://a/*");

    // An empty origin list is valid but grants nothing, because there is no origin to make an
    // entry for. A capability without the member is rejected, as the malformed cases below show.
    cap["origins"] = json::array();
    EXPECT_TRUE(formPermissionGrant(realManifests(), parseCapability(cap)).allowed.empty());
}

// ---- the manifest data --------------------------------------------------------------

TEST(AclManifests, KeysAndPermissionCounts) {
    // A command yields an allow- and a deny- permission, so the four event commands give 8. The 51
    // of fs is odd because there are permissions beyond those pairs, such as scope.
    const std::vector<std::pair<std::string, std::size_t>> rows = {
        {"__app-acl__", 1},   {"core", 0},        {"core:app", 28},   {"core:event", 8},
        {"core:image", 10},   {"core:menu", 44},  {"core:path", 16},  {"core:resources", 2},
        {"core:tray", 22},    {"core:webview", 36}, {"core:window", 152}, {"dialog", 10},
        {"fs", 51},           {"opener", 7},      {"os", 16},         {"shell", 10},
    };
    std::vector<std::pair<std::string, std::size_t>> got;
    for (const auto& [key, m] : realManifests()) got.emplace_back(key, m.permissions.size());
    // The vectors compare in order, so a new row must go where the table iterates it; __app-acl__
    // comes first.
    EXPECT_EQ(got, rows);
}

TEST(AclManifests, IdentifierRuleAndProgramPermission) {
    const auto& t = realManifests();
    // The identifier is the command with hyphens for underscores, behind allow- or deny-. The
    // prefix decides which of the two lists is filled, and the other stays empty.
    const auto& rt = t.at("fs").permissions.at("allow-read-text-file");
    EXPECT_EQ(rt.commandsAllow, std::vector<std::string>{"read_text_file"});
    EXPECT_TRUE(rt.commandsDeny.empty());
    const auto& ra = t.at("core:menu").permissions.at("deny-remove-at");
    EXPECT_EQ(ra.commandsDeny, std::vector<std::string>{"remove_at"});
    EXPECT_TRUE(ra.commandsAllow.empty());
    // This identifier does not follow the rule above: its permission lists seven commands itself,
    // in the order given here.
    const auto& main = t.at("__app-acl__").permissions.at("main-ability");
    EXPECT_EQ(main.commandsAllow, (std::vector<std::string>{"select_folder", "check_android_manage_storage",
                                                            "open_android_manage_storage_settings",
                                                            "save_android_uri", "read_android_uri",
                                                            "read_library_folder", "open_media"}));
    EXPECT_FALSE(t.at("__app-acl__").defaultSet.has_value());
    // A permission may have no commands at all and only contribute a scope.
    EXPECT_TRUE(t.at("fs").permissions.at("scope").commandsAllow.empty());
    EXPECT_EQ(t.at("core").defaultSet->members.size(), 9u);
}

TEST(AclManifests, EveryDefaultSetExpands) {
    for (const auto& [key, m] : realManifests()) {
        // Manifests without a default set are skipped, since referring to one throws. For the
        // others this finds set members that do not exist, which parsing alone lets through.
        if (m.defaultSet) {
            EXPECT_NO_THROW(grantOf({key + ":default"})) << key;
        }
    }
}

TEST(AclManifests, MalformedDataThrows) {
    // The texts are valid JSON with a wrong shape: an array at the top, a misspelt member, a
    // number as a command, a permission that repeats the built-in allow-a, a string where a list
    // belongs. The library's own exceptions are not runtime_error, so a JSON typo here would fail
    // the test.
    for (const char* text : {
             R"([])",
             R"({"x": []})",
             R"({"x": {"command": ["a"]}})",
             R"({"x": {"commands": "a"}})",
             R"({"x": {"commands": [1]}})",
             R"({"x": {"commands": ["a"], "permissions": {"p": {"allow": ["b"]}}}})",
             R"({"x": {"commands": ["a"], "permissions": {"allow-a": {}}}})",
             R"({"x": {"permissions": {"p": {"scope": {"allow": {}}}}}})",
             R"({"x": {"sets": {"s": "allow-a"}}})",
         })
        EXPECT_THROW(parseManifests(json::parse(text)), std::runtime_error) << text;
    // In turn: no origins, the bare word remote without a pattern, no permissions, a reference
    // object without an identifier, and an unknown member.
    for (const char* text : {
             R"({"windows": ["main"], "permissions": []})",
             R"({"origins": ["remote"], "permissions": []})",
             R"({"origins": ["local"]})",
             R"({"origins": ["local"], "permissions": [{"allow": []}]})",
             R"({"origins": ["local"], "permissions": [], "extra": 1})",
         })
        EXPECT_THROW(parseCapability(json::parse(text)), std::runtime_error) << text;
}

// ---- globs and scopes ---------------------------------------------------------------

TEST(AclGlob, PathPatterns) {
    struct Row { const char* pattern; const char* value; bool match; };
    const Row rows[] = {
        {"**", "/", true},
        {"**", "/a/b", true},
        {"**", "/mnt/share/x", true},
        {"/a/b", "/a/b", true},
        {"/a/b", "/a/B", false},
        {"/home/*/Music", "/home/u/Music", true},
        {"/home/*", "/home/u/Music", false},
        {"/home/**", "/home", true},
        {"/home/**", "/homes/u", false},
        {"/home/**/a.mp3", "/home/a.mp3", true},
        {"/home/**/a.mp3", "/home/u/Music/a.mp3", true},
        {"/home/u/*.mp3", "/home/u/a.mp3", true},
        {"/home/u/*.mp3", "/home/u/x/a.mp3", false},
        {"/home/u/Music/**", "/home/u/Musicx/a", false},
        {"/a/**/c/**", "/a/x/y/c", true},
        {"$MUSIC/**", "/home/u/Music/a.mp3", false},
        {"$MUSIC/**", "/", false},
        {"main", "main", true},
        {"main", "settings", false},
        {"tool-*", "tool-2", true},
    };
    for (const auto& r : rows) EXPECT_EQ(globMatch(r.pattern, r.value), r.match) << r.pattern << " ~ " << r.value;
}

TEST(AclGlob, UrlPatterns) {
    EXPECT_TRUE(urlMatch("https://*", "https://example.com/a/b?c"));
    EXPECT_TRUE(urlMatch("mailto:*", "mailto:a@b.c"));
    EXPECT_FALSE(urlMatch("http://*", "https://example.com/"));
    EXPECT_TRUE(urlMatch("https://lyrova.invalid/*", "https://lyrova.invalid/x/y"));
    EXPECT_FALSE(urlMatch("https://lyrova.invalid/*", "https://example.com/"));
}

TEST(AclScope, AllowAndDenyEntries) {
    // The resolver gives three kinds of answer: a folder, with or without a trailing slash, an
    // empty string, and nothing for an unknown variable.
    const VariableResolver resolve = [](std::string_view v) -> std::optional<std::string> {
        if (v == "$AUDIO") return "/home/u/Music";
        if (v == "$HOME") return "/home/u/";
        if (v == "$RUNTIME") return "";
        return std::nullopt;
    };
    struct Row { std::vector<const char*> allow, deny; const char* value; bool allowed; };
    const std::vector<Row> rows = {
        {{"**"}, {}, "/", true},
        {{"**"}, {}, "/home/u/Music/a.mp3", true},
        {{"**"}, {}, "/mnt/share/x", true},
        {{"$MUSIC/**"}, {}, "/home/u/Music/a.mp3", false},
        {{"$MUSIC/**"}, {}, "/", false},
        {{"**"}, {"/home/u/secret/**"}, "/home/u/secret/x", false},
        {{"**"}, {"/home/u/secret/**"}, "/home/u/other", true},
        {{"$AUDIO/**"}, {}, "/home/u/Music/a.mp3", true},
        {{"$AUDIO/**"}, {}, "/home/u/Musicx/a", false},
        {{"$HOME/*"}, {}, "/home/u/a", true},
        {{"$HOME"}, {}, "/home/u", true},
        {{"$TEMPLATE/**"}, {}, "/x", false},
        {{"$RUNTIME/**"}, {}, "/x", false},
        {{}, {}, "/x", false},
        {{"$DOWNLOAD/**", "$DOCUMENT/**", "$MUSIC/**", "$AUDIO/**", "$APPDATA/**", "**"}, {}, "/srv/x.mp3", true},
    };
    for (const auto& r : rows) {
        Scope s;
        for (const char* p : r.allow) s.allow.push_back({{"path", p}});
        for (const char* p : r.deny) s.deny.push_back({{"path", p}});
        EXPECT_EQ(scopeAllows({&s}, "path", r.value, resolve), r.allowed) << r.value;
    }
}

TEST(AclScope, DenyInAnyScopeWinsAndKeysMustMatch) {
    // No pattern in this test has a variable, which is why a null resolver can be passed.
    Scope everything{{json{{"path", "**"}}}, {}};
    Scope denyTmp{{}, {json{{"path", "/tmp/**"}}}};
    // The scopes are judged together: the allow comes from the first and the deny from the second,
    // and the deny wins whichever scope holds it.
    EXPECT_FALSE(scopeAllows({&everything, &denyTmp}, "path", "/tmp/a", nullptr));
    EXPECT_TRUE(scopeAllows({&everything, &denyTmp}, "path", "/var/a", nullptr));
    EXPECT_FALSE(scopeAllows({}, "path", "/var/a", nullptr));
    // A url entry says nothing about a path, and a bare string has no key to compare, so neither
    // allows the path even though both hold **.
    Scope urlOnly{{json{{"url", "**"}}, json("**")}, {}};
    EXPECT_FALSE(scopeAllows({&urlOnly}, "path", "/var/a", nullptr));
}

TEST(AclScope, OpenUrlCommandScopeMatchesNoRealAddress) {
    const Scope* one = &realGrant().commandScopes.at(1);
    EXPECT_FALSE(scopeAllows({one}, "url", "https://example.com/", nullptr));
    EXPECT_FALSE(scopeAllows({one}, "url", "mailto:a@b.c", nullptr));
    // Shows that the scope does work for its own host, so the refusals above come from the pattern
    // and not from a wrong key.
    EXPECT_TRUE(scopeAllows({one}, "url", "https://lyrova.invalid/x", nullptr));
}

TEST(AclScope, TheFileSystemGlobalScopeAllowsEveryAbsolutePath) {
    const Scope* fs = &realGrant().globalScopes.at("fs");
    // With no variable resolved, the five $ patterns match nothing and the ** entry alone has to
    // allow these paths.
    auto none = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    for (const char* p : {"/", "/home/u/Music/a.mp3", "/mnt/share/x", "/media/usb/song.flac"})
        EXPECT_TRUE(scopeAllows({fs}, "path", p, none)) << p;
}

TEST(AclScope, VariablesInTheirOrder) {
    // The comparison covers the order of the 23 names too. $MUSIC is not among them, although the
    // fs scope has a pattern that uses it.
    const std::vector<std::string> want = {
        "$AUDIO", "$CACHE", "$CONFIG", "$DATA", "$LOCALDATA", "$DOCUMENT", "$DOWNLOAD", "$PICTURE",
        "$PUBLIC", "$VIDEO", "$RESOURCE", "$TEMP", "$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE",
        "$APPLOG", "$DESKTOP", "$EXE", "$FONT", "$HOME", "$RUNTIME", "$TEMPLATE"};
    EXPECT_EQ(scopeVariables(), want);
}

// The folder-at-once check decides every entry exactly as scopeAllows does for its whole path.
TEST(AclScope, AFolderCheckDecidesEachEntryAsTheWholePathWould) {
    const VariableResolver resolve = [](std::string_view v) -> std::optional<std::string> {
        if (v == "$HOME") return "/home/u/";
        return std::nullopt;
    };
    const std::vector<const char*> patterns = {
        "**", "/a/b", "/home/*/Music", "/home/*", "/home/**", "/home/**/a.mp3", "/home/u/*.mp3", "/home/u/Music/**",
        "/a/**/c/**", "/a/**/c", "/**/x", "/*", "$HOME/**", "$HOME/*", "$MUSIC/**", "**/*.txt", "/home/u/se*t/**", "/", "",
    };
    const std::vector<std::string> paths = {
        "/a", "/a/b", "/a/x/y/c", "/a/x/y/c/d", "/home/u", "/home/u/Music", "/home/u/Music/a.mp3", "/home/a.mp3",
        "/home/u/x/a.mp3", "/homes/u", "/home/u/secret/x", "/home/u/set/a.txt", "/x", "/a/x",
    };
    // 19 allow patterns, 4 deny choices and 14 paths make 1064 comparisons. scopeAllows is the
    // measure, so no expected results are listed.
    for (const char* allow : patterns) {
        for (const char* deny : {"", "/home/u/se*t/**", "**/*.txt", "/a/*"}) {
            Scope s;
            s.allow.push_back({{"path", allow}});
            // An empty deny string stands for a scope without a deny entry.
            if (*deny) s.deny.push_back({{"path", deny}});
            for (const auto& path : paths) {
                auto slash = path.rfind('/');
                // /a/b splits into the folder /a and the entry b. For /a the slash is at 0, and
                // substr(0, 0) would give an empty folder instead of the root.
                std::string folder = slash == 0 ? "/" : path.substr(0, slash);
                FolderScopeCheck check({&s}, folder, resolve);
                EXPECT_EQ(check.allows(path.substr(slash + 1)), scopeAllows({&s}, "path", path, resolve))
                    << "allow " << allow << " deny " << deny << " path " << path;
            }
        }
    }
}

}  // namespace
}  // namespace lyrova::acl
