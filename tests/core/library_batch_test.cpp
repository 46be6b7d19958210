// read_library_folder: one folder's entries and the kept files' texts in one answer.
#include "core/services/library_batch.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/path_safety.hpp"
#include "host_test_support.hpp"

using namespace lyrova;
using lyrova::testing::TestHost;
using lyrova::testing::writeFileBytes;
using nlohmann::json;
using E = LibraryFolderEntry;

namespace {

// Keys the entries by name, so the tests don't depend on the order in which the folder was read.
// Two entries of the same name would fall together, which the size checks would show. Looking up a
// missing name with [] adds an empty entry instead of failing, so a test that needs a clear
// message checks count first.
std::map<std::string, E> byName(const LibraryFolderListing& listing) {
    std::map<std::string, E> out;
    for (const auto& e : listing.entries) out[e.name] = e;
    return out;
}

// Sends the command through the whole host and decodes the single folder of a plain answer. An
// error answer is thrown with its own message, so a refused call fails here and not as a puzzling
// decode error.
LibraryFolderListing listed(TestHost& host, json args) {
    Answer a = host.call(kReadLibraryFolderCommand, std::move(args));
    if (a.kind != Answer::Kind::Bytes) throw std::runtime_error("not bytes: " + a.error);
    EXPECT_EQ(a.contentType(), "application/octet-stream");
    return decodeLibraryFolder(a.bytes);
}

}  // namespace

// Puts one entry of each sort into a folder and compares kind, text state and payload with a
// table. outside.txt lies in the home folder, not in lib, so it is reached only through the link.
TEST(LibraryFolder, ListsEveryEntryAndCarriesTheKeptTexts) {
    TestHost host;
    std::string lib = host.home / "lib";
    std::filesystem::create_directories(lib + "/Sub");
    std::filesystem::create_directories(lib + "/Folder.txt");
    writeFileBytes(lib + "/a.txt", "[Am] a\n");
    writeFileBytes(lib + "/LOUD.TXT", "LOUD");
    writeFileBytes(lib + "/.hidden.txt", "hidden");
    writeFileBytes(lib + "/song.mp3", "ID3");
    writeFileBytes(lib + "/empty.txt", "");
    writeFileBytes(lib + "/\xff\xfe-cp1254.txt", std::string("\xfd\xfe", 2));  // neither name nor text is UTF-8
    writeFileBytes(host.home / "outside.txt", "through the link");
    std::filesystem::create_symlink(host.home / "outside.txt", lib + "/linked.txt");
    std::filesystem::create_directory_symlink(lib + "/Sub", lib + "/SubLink");

    auto entries = byName(listed(host, {{"path", lib}, {"extensions", {".txt"}}}));
    // Ten entries lie in lib itself: two folders, six plain files and two links. The "." and ".."
    // entries must not show up.
    ASSERT_EQ(entries.size(), 10u);
    // The text state is compared apart from the payload, because an empty payload alone can't tell
    // an empty file that was read from a file nobody asked for.
    struct Row { std::string name; unsigned char kind, text; std::string payload; };
    // The extension is matched without regard to case, so LOUD.TXT is read for ".txt". A name that
    // starts with a dot is listed but not read, although .hidden.txt ends in the asked extension.
    const std::vector<Row> rows = {
        {"Sub", E::Folder, E::NotAsked, ""},
        {"Folder.txt", E::Folder, E::NotAsked, ""},  // folders are listed, never read
        {"a.txt", E::File, E::Included, "[Am] a\n"},
        {"LOUD.TXT", E::File, E::Included, "LOUD"},
        {".hidden.txt", E::File, E::NotAsked, ""},
        {"song.mp3", E::File, E::NotAsked, ""},
        {"empty.txt", E::File, E::Included, ""},
        {encodeFileName("\xff\xfe-cp1254.txt"), E::File, E::Included, std::string("\xfd\xfe", 2)},  // escaped like read_dir's
        {"linked.txt", E::Link, E::Included, "through the link"},  // a linked file counts by its name
        {"SubLink", E::Link, E::NotAsked, ""},                     // a link to a folder is not followed
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Checked before the lookups below, which would otherwise add an empty entry for a missing
        // name and compare against that.
        ASSERT_EQ(entries.count(r.name), 1u);
        EXPECT_EQ(entries[r.name].kind, r.kind);
        EXPECT_EQ(entries[r.name].text, r.text);
        EXPECT_EQ(entries[r.name].payload, r.payload);
    }
    // Without extensions it is a plain listing.
    for (const auto& e : listed(host, {{"path", lib}}).entries) EXPECT_EQ(e.text, E::NotAsked) << e.name;
}

// Follows each odd name the whole way: written raw to the disk, listed in escaped form, joined to
// the prefix, listed again, and at last read as a single file. A name that was escaped in one
// place and not turned back in another would break the chain at that step.
TEST(LibraryFolder, NamesOfAnyBytesAreEscapedAndOpenAgain) {
    TestHost host;
    std::string lib = host.home / "lib";
    // Not UTF-8, our own escape range, and a backslash, which is an ordinary character here.
    const std::vector<std::string> folders = {"\xff\xfe-folder", "own-\xf4\x8f\xb9\x81", "back\\slash"};
    for (const auto& name : folders) {
        std::filesystem::create_directories(lib + "/" + name);
        // The file's name holds a lone high byte, so the escaping is needed at both levels of the
        // path.
        writeFileBytes(lib + "/" + name + "/\xe7-inside.txt", "text of " + name);
    }
    LibraryFolderListing top = listed(host, {{"path", lib}, {"extensions", {".txt"}}});
    ASSERT_EQ(top.entries.size(), folders.size());
    for (const auto& name : folders) {
        SCOPED_TRACE(name);
        std::string shown = encodeFileName(name);
        auto entries = byName(top);
        ASSERT_EQ(entries.count(shown), 1u);
        EXPECT_EQ(entries[shown].kind, E::Folder);
        // dump() throws on a string that is not valid UTF-8, so this shows that the escaped name
        // can travel as JSON.
        EXPECT_NO_THROW((void)json(shown).dump());
        // The page joins the prefix and the name it was given; that path lists the folder again.
        std::string path = top.prefix + shown;
        LibraryFolderListing inner = listed(host, {{"path", path}, {"extensions", {".txt"}}});
        ASSERT_EQ(inner.entries.size(), 1u);
        EXPECT_EQ(inner.entries[0].name, encodeFileName("\xe7-inside.txt"));
        EXPECT_EQ(inner.entries[0].text, E::Included);
        EXPECT_EQ(inner.entries[0].payload, "text of " + name);
        // And the single read of a file past the bound finds it by the same name.
        Answer alone = host.call("plugin:fs|read_file", {{"path", inner.prefix + inner.entries[0].name}});
        // read_file gets only names taken from the listing, never the raw bytes, so it has to undo
        // the escaping by itself.
        ASSERT_EQ(alone.kind, Answer::Kind::Bytes) << alone.error;
        EXPECT_EQ(alone.bytes, "text of " + name);
    }
}

// The prefix must equal what path|join puts before a name. The expected value is therefore taken
// from the join command and not written out here, which keeps the two commands in step.
TEST(LibraryFolder, ThePrefixIsWhatTheJoinGives) {
    TestHost host;
    std::filesystem::create_directories(host.home / "lib/x");
    // The same folder without and with a closing slash, then with a doubled slash and a "." part,
    // and last the root, where the prefix is a single slash and must not be doubled.
    for (std::string path : {host.home / "lib", host.home / "lib/", host.home.path() + "//lib/./", std::string("/")}) {
        SCOPED_TRACE(path);
        Answer joined = host.call("plugin:path|join", {{"paths", {path, "x"}}});
        std::string want = joined.value.get<std::string>();
        // Taking off the joined "x" leaves the folder with its closing separator: "/home/lib/x"
        // becomes "/home/lib/".
        want.pop_back();
        EXPECT_EQ(listed(host, {{"path", path}}).prefix, want);
    }
}

// The four files hold 600 + 300 + 300 + 300 = 1,500 bytes against a bound of 1,000, so at least
// one text has to stay behind.
TEST(LibraryFolder, KeepsToTheByteBoundAndLeavesTheRestToSingleReads) {
    TestHost host;
    std::string lib = host.home / "lib";
    std::filesystem::create_directories(lib);
    writeFileBytes(lib + "/big.txt", std::string(600, 'b'));
    writeFileBytes(lib + "/small1.txt", std::string(300, '1'));
    writeFileBytes(lib + "/small2.txt", std::string(300, '2'));
    writeFileBytes(lib + "/small3.txt", std::string(300, '3'));
    auto listing = listed(host, {{"path", lib}, {"extensions", {".txt"}}, {"maxBytes", 1000}});
    std::size_t carried = 0, included = 0, over = 0;
    // A file that does not fit must not end the filling: with 300 and 300 taken, the 600 is passed
    // over and the last 300 still goes in.
    for (const auto& e : listing.entries) {
        if (e.text == E::Included) carried += e.payload.size(), included++;
        if (e.text == E::OverBound) {
            over++;
            EXPECT_TRUE(e.payload.empty());
        }
    }
    // Whatever the listing order, the bytes that fit fill 900 of the 1,000 and the rest is left out.
    EXPECT_EQ(carried, 900u);
    // Two files stay out when the big one is carried (600 + 300), and one when the three small
    // ones are (3 x 300), so the number depends on the listing order.
    EXPECT_GE(over, 1u);
    // Each file is either carried or marked OverBound; no other state may appear here, and none
    // may be missing.
    EXPECT_EQ(included + over, 4u);

    // A file larger than the host's own bound never travels in a listing; a larger request is clamped.
    writeFileBytes(lib + "/huge.txt", std::string(kLibraryFolderTextBound + 1, 'h'));
    // huge.txt is one byte past the host's bound and the request asks for four times that bound,
    // so the file would be carried if the request were taken at its word.
    auto big = byName(listed(host, {{"path", lib}, {"extensions", {".txt"}}, {"maxBytes", kLibraryFolderTextBound * 4}}));
    EXPECT_EQ(big["huge.txt"].text, E::OverBound);
    EXPECT_EQ(big["small1.txt"].text, E::Included);
}

// Three names that match the extension but can't be read as files. The listing as a whole must
// still succeed, with the trouble told on the entry it belongs to.
TEST(LibraryFolder, UnreadableFilesCarryTheErrorAndNeverBlock) {
    TestHost host;
    std::string lib = host.home / "lib";
    std::filesystem::create_directories(lib + "/target");
    ASSERT_EQ(mkfifo((lib + "/pipe.txt").c_str(), 0644), 0);  // reading it would wait forever
    std::filesystem::create_symlink(lib + "/missing", lib + "/dangling.txt");
    // Unlike a folder link without the extension, which is left NotAsked, this one is asked for by
    // its name, so the read is tried and fails with "Is a directory".
    std::filesystem::create_directory_symlink(lib + "/target", lib + "/dir.txt");
    auto entries = byName(listed(host, {{"path", lib}, {"extensions", {".txt"}}}));
    struct Row { std::string name, error; };
    const std::vector<Row> rows = {
        {"pipe.txt", "failed to read file " + lib + "/pipe.txt: not a regular file"},
        {"dangling.txt", "failed to open file " + lib + "/dangling.txt: No such file or directory (os error 2)"},
        {"dir.txt", "failed to read file " + lib + "/dir.txt: Is a directory (os error 21)"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(entries[r.name].text, E::Unreadable) << r.name;
        // For an unreadable entry the payload holds the error message in place of the file's text,
        // so the state has to be looked at before the payload is used as a text.
        EXPECT_EQ(entries[r.name].payload, r.error);
    }
}

// Covers what makes the whole call fail, as opposed to an error kept on one entry: a bad path, an
// argument of the wrong type, a folder that can't be read, and a caller without the grant.
TEST(LibraryFolder, RefusesWhatTheFileSystemServiceRefuses) {
    TestHost host;
    std::filesystem::create_directories(host.home / "lib");
    writeFileBytes(host.home / "file.txt", "x");
    struct Case { json args; std::string error; };
    // Each row has one thing wrong, so its message can come from one check only. In the second row
    // "lib/../lib" names a folder that exists, which shows that ".." is refused by the spelling of
    // the path and not by where it leads.
    const std::vector<Case> cases = {
        {{{"path", "relative/lib"}}, "path must be absolute: relative/lib"},
        {{{"path", host.home / "lib/../lib"}}, "path must not contain '..': " + host.home / "lib/../lib"},
        {json::object(), "invalid args `path` for command `read_library_folder`: missing required key path"},
        {{{"path", 3}}, "invalid args `path` for command `read_library_folder`: invalid type: number, expected a string"},
        {{{"path", host.home / "lib"}, {"extensions", ".txt"}}, "invalid args `extensions` for command `read_library_folder`: expected a sequence"},
        {{{"path", host.home / "lib"}, {"extensions", {1}}}, "invalid args `extensions` for command `read_library_folder`: expected a sequence of strings"},
        {{{"path", host.home / "lib"}, {"maxBytes", -1}}, "invalid args `maxBytes` for command `read_library_folder`: expected a byte count"},
        {{{"path", host.home / "lib"}, {"texts", "no"}}, "invalid args `texts` for command `read_library_folder`: expected a boolean"},
        {{{"path", host.home / "gone"}}, "failed to read directory " + host.home / "gone" + ": No such file or directory (os error 2)"},
        {{{"path", host.home / "file.txt"}}, "failed to read directory " + host.home / "file.txt" + ": Not a directory (os error 20)"},
    };
    for (const auto& c : cases) {
        Answer a = host.call(kReadLibraryFolderCommand, c.args);
        EXPECT_EQ(a.kind, Answer::Kind::Error) << c.args.dump();
        EXPECT_EQ(a.error, c.error);
    }
    // A NUL byte would cut the path short: refused, whatever the message.
    Answer cut = host.call(kReadLibraryFolderCommand, {{"path", host.home / "lib" + std::string("\0/sub", 5)}});
    // The suffix is built with its length, 5, because a plain literal would end at its leading
    // NUL. Cut at that byte, the path would name the existing lib folder and the call would
    // succeed.
    EXPECT_EQ(cut.kind, Answer::Kind::Error);
    EXPECT_TRUE(cut.bytes.empty());
    // The grant holds it for the main window of the program's own origin only.
    EXPECT_EQ(host.call(kReadLibraryFolderCommand, {{"path", host.home / "lib"}}, {}, {}, {}, "settings").error,
              "Command read_library_folder not allowed by ACL");
    EXPECT_EQ(host.call(kReadLibraryFolderCommand, {{"path", host.home / "lib"}}, {}, {}, {false, "https://x.example/"}).error,
              "Command read_library_folder not allowed by ACL");
}

// Runs the handler directly with a hand-made Access instead of going through a host, so the test
// can choose which paths are allowed and denied.
TEST(LibraryFolder, TheFileSystemScopeDecidesForTheFolderAndEachText) {
    lyrova::testing::TempDir dir;
    std::filesystem::create_directories(dir / "lib/private");
    writeFileBytes(dir / "lib/open.txt", "open");
    writeFileBytes(dir / "lib/secret.txt", "secret");
    acl::Scope scope;
    // Everything is allowed and two paths are then denied, so each refusal below shows that a deny
    // entry wins over a matching allow entry.
    scope.allow = {{{"path", "**"}}};
    scope.deny = {{{"path", dir / "lib/secret.txt"}}, {{"path", dir / "lib/private"}}};
    Access access;
    access.globalScope = &scope;
    auto handler = libraryFolderCommand(kReadLibraryFolderCommand, UserFolders::resolve("test", dir.path()));
    ASSERT_TRUE(handler.has_value());
    // The handler names "fs" as the owner of its scope, so the rules for this command are the file
    // system's and not a set of its own.
    EXPECT_EQ(handler->scopeOf, "fs");
    // Returns the answer straight away, which works because the handler calls back before run()
    // returns. The scope and the extensions stay the same for each call; only the path and the
    // nested flag change.
    auto run = [&](const std::string& path, bool nested = false) {
        Call call;
        call.command = kReadLibraryFolderCommand;
        call.args = {{"path", path}, {"extensions", {".txt"}}, {"nested", nested}};
        Answer answer;
        handler->run(call, access, [&](Answer a) { answer = std::move(a); });
        return answer;
    };
    // In a flat listing the denied folder is merely named, since nobody opens it, while the denied
    // text is asked for by its extension and so carries the refusal.
    auto entries = byName(decodeLibraryFolder(run(dir / "lib").bytes));
    EXPECT_EQ(entries["private"].text, E::NotAsked);
    EXPECT_EQ(entries["open.txt"].payload, "open");
    EXPECT_EQ(entries["secret.txt"].text, E::Unreadable);
    EXPECT_EQ(entries["secret.txt"].payload, "forbidden path: " + dir / "lib/secret.txt");
    // When the asked folder itself is denied there is nothing to list, so the whole call is an
    // error.
    EXPECT_EQ(run(dir / "lib/private").error, "forbidden path: " + dir / "lib/private");
    // Nested, the refused sub-folder is reported, not listed, and the rest comes as before.
    auto blocks = decodeLibraryFolders(run(dir / "lib", true).bytes);
    // A refused sub-folder gets no block of its own, so the asked folder's block is the only one.
    ASSERT_EQ(blocks.size(), 1u);
    auto nested = byName(blocks[0]);
    EXPECT_EQ(nested["private"].text, E::Unreadable);
    EXPECT_EQ(nested["private"].payload, "forbidden path: " + dir / "lib/private");
    EXPECT_EQ(nested["open.txt"].payload, "open");
    // The lookup takes the exact command name: one letter more gives no handler.
    EXPECT_FALSE(libraryFolderCommand("read_library_folders", UserFolders::resolve("test", dir.path())).has_value());
}

// Encodes a listing in memory and decodes it again, without any disk. The names and payloads hold
// NUL, bytes that are not UTF-8, a backslash and a line break, and one name is empty, so a format
// that treated some byte as an end mark would lose data here.
TEST(LibraryFolder, TheWireFormatCarriesAnyBytes) {
    LibraryFolderListing listing;
    listing.prefix = "/L/Şarkılar/";
    for (std::string name : {std::string("plain.txt"), std::string("a\0b", 3), std::string("\xff\x80\xc3"), std::string("x\\y\n.txt"), std::string()})
        listing.entries.push_back({name, E::File, E::Included, name + std::string("\0\xff", 2)});
    std::string bytes = encodeLibraryFolder(listing);
    auto back = decodeLibraryFolder(bytes);
    EXPECT_EQ(back.prefix, listing.prefix);
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(back.entries.size(), listing.entries.size());
    for (std::size_t i = 0; i < back.entries.size(); i++) {
        EXPECT_EQ(back.entries[i].name, listing.entries[i].name);
        EXPECT_EQ(back.entries[i].payload, listing.entries[i].payload);
    }
    // Nothing at all, three bytes, and everything but the last byte: a cut answer must throw and
    // not come back as a shorter listing.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() - 1}) EXPECT_THROW(decodeLibraryFolder(bytes.substr(0, cut)), std::runtime_error);
    // A single byte left over is refused as well, so the blocks must use up the input exactly.
    EXPECT_THROW(decodeLibraryFolder(bytes + "x"), std::runtime_error);
}

namespace {

// Sets the flag on its own copy of the arguments and decodes the answer as a list of blocks. Block
// 0 is the asked folder; the others are reached from the entries that refer to them. An error
// answer is thrown with its message.
std::vector<LibraryFolderListing> listedNested(TestHost& host, json args) {
    args["nested"] = true;
    Answer a = host.call(kReadLibraryFolderCommand, std::move(args));
    if (a.kind != Answer::Kind::Bytes) throw std::runtime_error("not bytes: " + a.error);
    return decodeLibraryFolders(a.bytes);
}

// Each folder's path below the asked one (as "A/B") with its block, found through the entries.
std::map<std::string, const LibraryFolderListing*> foldersOf(const std::vector<LibraryFolderListing>& blocks) {
    // The map points into the caller's blocks, so that vector must outlive it and stay unchanged.
    // The asked folder has the empty path, and at(0) throws if the answer held no block at all.
    std::map<std::string, const LibraryFolderListing*> out{{"", &blocks.at(0)}};
    // Folders still to be walked. The last one added is taken first, which is fine because the
    // result is keyed by path and not by order.
    std::vector<std::pair<std::string, const LibraryFolderListing*>> todo{{"", &blocks.at(0)}};
    while (!todo.empty()) {
        auto [path, block] = todo.back();
        todo.pop_back();
        for (const auto& e : block->entries) {
            // Only a Listed entry has a block. Files, links and folders that were left out or
            // refused end the walk here.
            if (e.text != E::Listed) continue;
            // The entry tells the number of its block; at() throws on a number outside the list
            // instead of reading past it.
            const LibraryFolderListing* child = &blocks.at(listedBlockOf(e));
            // A block's prefix has to be its parent's prefix, the entry's name and a slash, so
            // paths built from either block agree.
            EXPECT_EQ(child->prefix, block->prefix + e.name + "/");
            std::string childPath = path.empty() ? e.name : path + "/" + e.name;
            EXPECT_EQ(out.count(childPath), 0u);
            out[childPath] = child;
            todo.push_back({childPath, child});
        }
    }
    // A block that no entry refers to makes the list longer than the map, and a block that two
    // entries share makes the map longer than the list.
    EXPECT_EQ(out.size(), blocks.size()) << "every block is some folder's";
    return out;
}

}  // namespace

// Checks a small tree by hand and then a larger one by rule. foldersOf walks both, so each also
// tests that the blocks hang together.
TEST(LibraryFolder, NestedListsTheWholeTreeInOneAnswer) {
    TestHost host;
    std::string lib = host.home / "lib";
    std::filesystem::create_directories(lib + "/A/B");
    std::filesystem::create_directories(lib + "/Empty");
    writeFileBytes(lib + "/a.txt", "a");
    writeFileBytes(lib + "/A/b.txt", "b");
    writeFileBytes(lib + "/A/B/c.txt", "c");
    writeFileBytes(lib + "/A/B/d.mp3", "d");
    std::filesystem::create_directory_symlink(lib + "/A", lib + "/ALink");

    auto blocks = listedNested(host, {{"path", lib}, {"extensions", {".txt"}}});
    auto folders = foldersOf(blocks);
    // The asked folder, A, A/B and Empty. ALink adds none, though it leads to a folder that has a
    // block.
    ASSERT_EQ(folders.size(), 4u);
    // Wide and deep, as a real library: every folder once, every text in its own folder.
    std::string big = host.home / "big";
    // Sixty folders are spread over six groups, with five files in each, so F13 lies in G1 and its
    // 2.txt holds "13/2". The folder is made before each write because opening a file for writing
    // does not create its parents.
    for (int f = 0; f < 60; f++)
        for (int i = 0; i < 5; i++)
            std::filesystem::create_directories(big + "/G" + std::to_string(f % 6) + "/F" + std::to_string(f)),
            writeFileBytes(big + "/G" + std::to_string(f % 6) + "/F" + std::to_string(f) + "/" + std::to_string(i) + ".txt",
                           std::to_string(f) + "/" + std::to_string(i));
    auto bigBlocks = listedNested(host, {{"path", big}, {"extensions", {".txt"}}});
    auto whole = foldersOf(bigBlocks);
    // The asked folder, the six groups and the sixty folders make 67 blocks, all in one answer.
    ASSERT_EQ(whole.size(), 1u + 6u + 60u);
    for (int f = 0; f < 60; f++) {
        std::string path = "G" + std::to_string(f % 6) + "/F" + std::to_string(f);
        ASSERT_EQ(whole.count(path), 1u) << path;
        auto files = byName(*whole[path]);
        // Every text names its own folder and file, so a payload that landed in the wrong block is
        // noticed.
        for (int i = 0; i < 5; i++) EXPECT_EQ(files[std::to_string(i) + ".txt"].payload, std::to_string(f) + "/" + std::to_string(i));
    }
    for (const char* path : {"", "A", "A/B", "Empty"}) EXPECT_EQ(folders.count(path), 1u) << path;
    EXPECT_EQ(folders[""]->prefix, lib + "/");
    auto top = byName(*folders[""]);
    EXPECT_EQ(top["ALink"].text, E::NotAsked);  // a link to a folder is never followed
    EXPECT_EQ(top["a.txt"].payload, "a");
    EXPECT_EQ(byName(*folders["A"])["b.txt"].payload, "b");
    auto deepest = byName(*folders["A/B"]);
    EXPECT_EQ(deepest["c.txt"].payload, "c");
    EXPECT_EQ(deepest["d.mp3"].text, E::NotAsked);
    // An empty folder still gets a block, which tells it apart from one that was left out.
    EXPECT_TRUE(folders["Empty"]->entries.empty());

    // Without the flag the sub-folders are only named, as before; the flag must be a boolean.
    for (const auto& e : listed(host, {{"path", lib}}).entries) EXPECT_EQ(e.text, E::NotAsked) << e.name;
    EXPECT_EQ(host.call(kReadLibraryFolderCommand, {{"path", lib}, {"nested", "yes"}}).error,
              "invalid args `nested` for command `read_library_folder`: expected a boolean");
}

// Three ways for a tree to pass a bound: two folders that don't fit together, many that share the
// room, and one with too many entries. What is left out must be marked, so that the caller can ask
// for it.
TEST(LibraryFolder, NestedLeavesWhatPassesTheBoundsToFurtherCalls) {
    TestHost host;
    std::string lib = host.home / "lib";
    for (const char* sub : {"/One", "/Two"}) {
        std::filesystem::create_directories(lib + sub);
        writeFileBytes(lib + sub + "/song.txt", std::string(600, 's'));
    }
    // Only one of the two folders' texts fits in 1,000 bytes; the other is left whole for its own call.
    auto blocks = listedNested(host, {{"path", lib}, {"extensions", {".txt"}}, {"maxBytes", 1000}});
    // The asked folder and the one sub-folder that fitted. Both songs together would take 1,200
    // bytes.
    ASSERT_EQ(blocks.size(), 2u);
    auto top = byName(blocks[0]);
    // Either folder may come first, so the test finds out which one was left out and expects the
    // opposite state of the other.
    std::string left = top["One"].text == E::LeftOut ? "One" : "Two";
    EXPECT_EQ(top[left == "One" ? "Two" : "One"].text, E::Listed);
    EXPECT_EQ(top[left].text, E::LeftOut);
    EXPECT_TRUE(top[left].payload.empty());
    // The follow-up call builds its path from the prefix and the name in the first answer. The 600
    // bytes now have the whole bound to themselves, and with no sub-folders there is one block.
    auto alone = listedNested(host, {{"path", blocks[0].prefix + left}, {"extensions", {".txt"}}, {"maxBytes", 1000}});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(byName(alone[0])["song.txt"].text, E::Included);

    // Folders listed side by side share the bound: exactly as many as fit are listed, whatever their order.
    std::string wide = host.home / "wide";
    // Thirty folders of 600 bytes each, ten in each of three groups, 18,000 bytes in all.
    for (int i = 0; i < 30; i++) {
        std::filesystem::create_directories(wide + "/Group " + std::to_string(i % 3) + "/F" + std::to_string(i));
        writeFileBytes(wide + "/Group " + std::to_string(i % 3) + "/F" + std::to_string(i) + "/s.txt", std::string(600, 'w'));
    }
    auto wideBlocks = listedNested(host, {{"path", wide}, {"extensions", {".txt"}}, {"maxBytes", 5000}});
    auto shared = foldersOf(wideBlocks);
    std::size_t filled = 0;
    for (const auto& [path, block] : shared)
        for (const auto& e : block->entries) filled += e.text == E::Included ? 1 : 0;
    // Eight songs take 4,800 of the 5,000 bytes; a ninth would make it 5,400.
    EXPECT_EQ(filled, 8u);
    // The asked folder and the three groups hold no texts of their own, so they take none of the
    // room and all are listed, together with the eight folders that fitted.
    EXPECT_EQ(shared.size(), 1u + 3u + 8u);

    // A folder with more entries than one answer lists is left out, and comes whole when asked for.
    std::filesystem::create_directories(lib + "/Many");
    // The loop runs up to and including the bound, so the folder gets one entry too many. The
    // files are empty and no extension is asked for, so only the number of entries can hold it
    // back.
    for (std::size_t i = 0; i <= kLibraryFolderEntryBound; i++) writeFileBytes(lib + "/Many/" + std::to_string(i), "");
    auto many = byName(listedNested(host, {{"path", lib}})[0]);
    EXPECT_EQ(many["Many"].text, E::LeftOut);
    // Leaving one folder out must not stop its neighbours from being listed.
    EXPECT_EQ(many["One"].text, E::Listed);
    // The entry bound holds back sub-folders only: a folder asked for by its own path comes with
    // all its entries, even past the bound.
    EXPECT_EQ(listedNested(host, {{"path", lib + "/Many"}})[0].entries.size(), kLibraryFolderEntryBound + 1);
}

// Tells TooLarge from OverBound. An OverBound text did not fit in this answer and can be read
// alone, while a file past kLibraryFileBound is not read in any listing.
TEST(LibraryFolder, AFilePastTheFileBoundIsListedButNeverRead) {
    TestHost host;
    std::string lib = host.home / "lib";
    std::filesystem::create_directories(lib + "/Big");
    std::filesystem::create_directories(lib + "/Small");
    writeFileBytes(lib + "/Small/song.txt", "[Am] la");
    writeFileBytes(lib + "/Big/song.txt", "[C] do");
    // Sparse: the size counts, not what is stored.
    writeFileBytes(lib + "/Big/huge.txt", "x");
    std::filesystem::resize_file(lib + "/Big/huge.txt", kLibraryFileBound + 1);
    std::filesystem::create_symlink(lib + "/Big/huge.txt", lib + "/Small/linked.txt");

    auto blocks = listedNested(host, {{"path", lib}, {"extensions", {".txt"}}});
    // The huge file takes no room, so its folder is listed in the same answer, its other texts carried.
    ASSERT_EQ(blocks.size(), 3u);
    // Used with at() below, which throws if a folder is missing, where [] would give a null
    // pointer.
    auto folders = foldersOf(blocks);
    auto big = byName(*folders.at("Big"));
    // The state alone tells why there is no text; the payload stays empty and holds no message,
    // unlike that of an unreadable file.
    EXPECT_EQ(big["huge.txt"].text, E::TooLarge);
    EXPECT_TRUE(big["huge.txt"].payload.empty());
    EXPECT_EQ(big["song.txt"].text, E::Included);
    auto small = byName(*folders.at("Small"));
    EXPECT_EQ(small["linked.txt"].text, E::TooLarge);  // through a link as well
    EXPECT_EQ(small["song.txt"].payload, "[Am] la");
    // Asked for alone, as the page does for a folder left out, it is never read either.
    EXPECT_EQ(byName(listed(host, {{"path", lib + "/Big"}, {"extensions", {".txt"}}}))["huge.txt"].text, E::TooLarge);
}

// With texts set to false the answer holds names and states only. The extensions still matter,
// because they choose the files whose size is checked.
TEST(LibraryFolder, WithoutTextsTheWholeTreeTakesOneAnswerAndAFilePastTheBoundIsStillMarked) {
    TestHost host;
    std::string lib = host.home / "lib";
    std::filesystem::create_directories(lib + "/Big");
    // Three times the bound passed below, so with texts asked for this folder would not fit.
    writeFileBytes(lib + "/Big/song.txt", std::string(3000, 'a'));
    writeFileBytes(lib + "/Big/huge.txt", "x");
    std::filesystem::resize_file(lib + "/Big/huge.txt", kLibraryFileBound + 1);
    std::filesystem::create_symlink(lib + "/Big/huge.txt", lib + "/linked.txt");
    writeFileBytes(lib + "/a.txt", "[Am] a");
    writeFileBytes(lib + "/b.mp3", "ID3");

    // The texts would pass this bound; without them it does not hold the sub-folder back.
    auto blocks = listedNested(host, {{"path", lib}, {"extensions", {".txt"}}, {"texts", false}, {"maxBytes", 1000}});
    // Both the asked folder and Big are listed, since a text that isn't sent takes no room.
    ASSERT_EQ(blocks.size(), 2u);
    auto top = byName(blocks[0]);
    // It has the asked extension and would fit, yet stays NotAsked because texts were declined.
    EXPECT_EQ(top["a.txt"].text, E::NotAsked);
    // The size is that of the link's target, as when texts are read.
    EXPECT_EQ(top["linked.txt"].text, E::TooLarge);
    EXPECT_EQ(top["b.mp3"].text, E::NotAsked);
    // The map is a temporary, but its pointers lead into blocks, which lives on.
    auto big = byName(*foldersOf(blocks).at("Big"));
    EXPECT_EQ(big["song.txt"].text, E::NotAsked);
    EXPECT_TRUE(big["song.txt"].payload.empty());
    EXPECT_EQ(big["huge.txt"].text, E::TooLarge);
}
