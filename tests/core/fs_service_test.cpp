// The file-system commands on a temporary folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/path_safety.hpp"
#include "host_test_support.hpp"

using namespace lyrova;
using lyrova::testing::readFileBytes;
using lyrova::testing::TestHost;
using lyrova::testing::writeFileBytes;
using nlohmann::json;

// A write doesn't create missing folders; the caller has to call mkdir first and then write again.
TEST(FsService, WriteIntoMissingFolderFailsUntilMkdir) {
    TestHost host;
    std::string file = host.home / "AppData/Roaming/lyrova/settings.json";
    Answer first = host.writeText(file, "{}");
    ASSERT_EQ(first.kind, Answer::Kind::Error);
    // The failed write must leave nothing behind, not even the first of the missing parent
    // folders.
    EXPECT_FALSE(std::filesystem::exists(host.home / "AppData"));

    Answer made = host.call("plugin:fs|mkdir", {{"path", host.home / "AppData/Roaming/lyrova"}, {"options", {{"recursive", true}}}});
    ASSERT_EQ(made.kind, Answer::Kind::Json) << made.error;
    ASSERT_EQ(host.writeText(file, "{\"a\": 1}").kind, Answer::Kind::Json);
    EXPECT_EQ(readFileBytes(file), "{\"a\": 1}");
    // A second mkdir with recursive is fine; without it the folder must be new.
    EXPECT_EQ(host.call("plugin:fs|mkdir", {{"path", host.home / "AppData"}, {"options", {{"recursive", true}}}}).kind, Answer::Kind::Json);
    EXPECT_EQ(host.call("plugin:fs|mkdir", {{"path", host.home / "AppData"}}).kind, Answer::Kind::Error);
}

// The write carries its path percent-encoded in a header, the read carries it as a JSON string.
// Both must arrive at the same file, so the text is checked on disk and again through the read
// command.
TEST(FsService, PathsWithAwkwardCharactersSurviveTheHeader) {
    TestHost host;
    // Each name holds characters that a careless decoder would change: "% s" looks like the start
    // of an escape, "+" could turn into a space, and "#", "&" and "?" have a meaning in URLs.
    for (std::string name : {"with space.txt", "100% sure.txt", "#1 hit.txt", "Şarkı ğüöçİı.txt", "日本語.txt",
                             "a+b=c&d?.txt"}) {
        std::string path = host.home / name;
        std::string text = "[Am] words of " + name + "\n";
        ASSERT_EQ(host.writeText(path, text).kind, Answer::Kind::Json) << name;
        EXPECT_EQ(readFileBytes(path), text) << name;
        Answer back = host.call("plugin:fs|read_text_file", {{"path", path}});
        ASSERT_EQ(back.kind, Answer::Kind::Bytes) << back.error;
        EXPECT_EQ(back.bytes, text);
    }
}

TEST(FsService, ReadsGiveBytesUnchanged) {
    TestHost host;
    // The length is given because the text holds a NUL: without it the string would end after 7 of
    // its 12 bytes and the rest would go untested.
    std::string bytes = std::string("caf\xe9 \xff\xfe\x00 end", 12);  // windows-1254 and junk
    writeFileBytes(host.home / "old.txt", bytes);
    // The text command must not decode or repair anything either: it returns the same raw bytes as
    // read_file.
    for (const char* command : {"plugin:fs|read_file", "plugin:fs|read_text_file"}) {
        Answer a = host.call(command, {{"path", host.home / "old.txt"}});
        ASSERT_EQ(a.kind, Answer::Kind::Bytes);
        EXPECT_EQ(a.bytes, bytes);
    }
    EXPECT_EQ(host.call("plugin:fs|read_file", {{"path", host.home / "missing.txt"}}).kind, Answer::Kind::Error);
    // Reading a folder is an error, not an empty result.
    EXPECT_EQ(host.call("plugin:fs|read_file", {{"path", host.home.path()}}).kind, Answer::Kind::Error);
}

TEST(FsService, ListsEntriesWithTheirKinds) {
    TestHost host;
    std::filesystem::create_directories(host.home / "lib/sub");
    writeFileBytes(host.home / "lib/a.txt", "a");
    writeFileBytes(host.home / "lib/\xff\xfe-latin.txt", "b");  // not UTF-8
    std::filesystem::create_directory_symlink(host.home / "lib/sub", host.home / "lib/link");
    Answer a = host.call("plugin:fs|read_dir", {{"path", host.home / "lib"}});
    ASSERT_EQ(a.kind, Answer::Kind::Json);
    std::map<std::string, json> byName;
    // Keyed by name because a directory listing has no fixed order.
    for (const auto& e : json::parse(a.wireBody())) byName[e["name"]] = e;
    // sub, a.txt, the file with the odd name and link; "." and ".." must not show up.
    ASSERT_EQ(byName.size(), 4u);
    EXPECT_EQ(byName["sub"]["isDirectory"], true);
    EXPECT_EQ(byName["a.txt"]["isFile"], true);
    EXPECT_EQ(byName["link"]["isSymlink"], true);
    EXPECT_EQ(byName["link"]["isDirectory"], false);  // walks never follow links to folders
    EXPECT_EQ(byName.count(encodeFileName("\xff\xfe-latin.txt")), 1u);  // escaped, not replaced
    EXPECT_EQ(host.call("plugin:fs|read_dir", {{"path", host.home / "nope"}}).kind, Answer::Kind::Error);
}

// Beyond the error for each bad path, the test needs the disk to stay as it was, so keep.txt is
// the file several of the paths would reach if they were tidied up instead of refused.
TEST(FsService, RefusesBadPathsAndChangesNothing) {
    TestHost host;
    writeFileBytes(host.home / "keep.txt", "keep");
    struct Case {
        const char* command;
        json args;
    };
    // A ".." is refused even where the path would end inside the home folder. The name
    // lyrova-other begins with the name of the program's folder, so a plain comparison of text
    // prefixes would wrongly accept it; whole path parts have to match.
    const std::vector<Case> cases = {
        {"plugin:fs|read_file", {{"path", "relative/file.txt"}}},
        {"plugin:fs|read_file", {{"path", host.home / "a/../keep.txt"}}},
        {"plugin:fs|exists", {{"path", ""}}},
        {"plugin:fs|read_dir", {{"path", 7}}},
        {"plugin:fs|read_dir", json::object()},
        {"plugin:fs|mkdir", {{"path", "x/y"}, {"options", {{"recursive", true}}}}},
        {"plugin:fs|remove", {{"path", host.home / "keep.txt/.."}}},
        {"plugin:fs|remove", {{"path", host.home.path()}, {"options", {{"recursive", true}}}}},
        {"plugin:fs|remove", {{"path", "/"}, {"options", {{"recursive", true}}}}},
        {"plugin:fs|remove", {{"path", host.home / "Music"}, {"options", {{"recursive", true}}}}},
        {"plugin:fs|remove", {{"path", host.home / "AppData/Roaming/lyrova-other"}, {"options", {{"recursive", true}}}}},
    };
    for (const auto& c : cases) {
        Answer a = host.call(c.command, c.args);
        EXPECT_EQ(a.kind, Answer::Kind::Error) << c.command << " " << c.args.dump();
        EXPECT_FALSE(a.error.empty());
    }
    EXPECT_EQ(host.writeText("relative.txt", "x").kind, Answer::Kind::Error);
    EXPECT_EQ(host.writeText(host.home / "x/../keep.txt", "x").kind, Answer::Kind::Error);
    // Without a path header there is nothing to write to, even though a body was sent.
    EXPECT_EQ(host.call("plugin:fs|write_text_file", json::object(), {{"options", "{}"}}, "x").kind, Answer::Kind::Error);
    // A JSON body is not the text: refused rather than writing something else.
    EXPECT_EQ(host.call("plugin:fs|write_text_file", {{"contents", "x"}}, {{"path", percentEncode(host.home / "keep.txt")}}).kind,
              Answer::Kind::Error);
    EXPECT_EQ(readFileBytes(host.home / "keep.txt"), "keep");
}

// Recursive removal works on the program's own folder as a whole, while the user's folders allow
// only single removals.
TEST(FsService, RecursiveRemoveStaysInsideTheProgramsFolders) {
    TestHost host;
    std::string mirror = host.home / "AppData/Roaming/lyrova";
    std::filesystem::create_directories(mirror + "/deep/er");
    writeFileBytes(mirror + "/deep/er/x.json", "{}");
    std::filesystem::create_directories(host.home / "Music");
    writeFileBytes(host.home / "Music/song.mp3", "ID3");
    // A link inside the mirror folder to the user's music must not take the music with it.
    std::filesystem::create_directory_symlink(host.home / "Music", mirror + "/music-link");

    EXPECT_EQ(host.call("plugin:fs|exists", {{"path", mirror}}).value, true);
    // The walk meets music-link on its way and must unlink it without going in; the song is read
    // afterwards to prove it.
    Answer removed = host.call("plugin:fs|remove", {{"path", mirror}, {"options", {{"recursive", true}}}});
    ASSERT_EQ(removed.kind, Answer::Kind::Json) << removed.error;
    EXPECT_EQ(host.call("plugin:fs|exists", {{"path", mirror}}).value, false);
    EXPECT_EQ(readFileBytes(host.home / "Music/song.mp3"), "ID3");
    // The folder is gone by now: removing something that doesn't exist is an error, not a silent
    // success.
    EXPECT_EQ(host.call("plugin:fs|remove", {{"path", mirror}, {"options", {{"recursive", true}}}}).kind, Answer::Kind::Error);

    // A single file can be removed anywhere inside the scope.
    EXPECT_EQ(host.call("plugin:fs|remove", {{"path", host.home / "Music/song.mp3"}}).kind, Answer::Kind::Json);
    EXPECT_EQ(host.call("plugin:fs|remove", {{"path", host.home / "Music/song.mp3"}}).kind, Answer::Kind::Error);
}

// Replacing an existing file must give the whole new content, keep its permissions and leave no
// helper file in the folder.
TEST(FsService, WritesReplaceAtomicallyAndKeepTheMode) {
    TestHost host;
    std::string path = host.home / "song.txt";
    writeFileBytes(path, "old text");
    chmod(path.c_str(), 0640);
    std::string big(40 * 1024 * 1024, 'x');
    // A letter every 4099 bytes breaks up the run of x. As 4099 is 4096 + 3, the marks drift
    // against block borders, so a lost, repeated or swapped block of this 40 MiB text would show
    // in the comparison.
    for (std::size_t i = 0; i < big.size(); i += 4099) big[i] = static_cast<char>('a' + i % 26);
    ASSERT_EQ(host.writeText(path, big).kind, Answer::Kind::Json);
    EXPECT_EQ(readFileBytes(path), big);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // No mode was sent, so the bits set by chmod above have to survive the write instead of giving
    // way to those of a new file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    int entries = 0;
    // Adds one for each regular file directly in the home folder; folders count as zero. Only
    // song.txt may remain, so the sum must be 1.
    for (auto& e : std::filesystem::directory_iterator(host.home.path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1);
    // Writing over a folder fails and leaves it alone.
    std::filesystem::create_directory(host.home / "folder.txt");
    EXPECT_EQ(host.writeText(host.home / "folder.txt", "x").kind, Answer::Kind::Error);
    EXPECT_TRUE(std::filesystem::is_directory(host.home / "folder.txt"));
    // Options the page may send: unreadable ones mean the defaults.
    Answer odd = host.call("plugin:fs|write_text_file", json::object(),
                           {{"path", percentEncode(host.home / "o.txt")}, {"options", "not json"}}, std::string("o"));
    EXPECT_EQ(odd.kind, Answer::Kind::Json);
    Answer fresh = host.call("plugin:fs|write_text_file", json::object(),
                             {{"path", percentEncode(host.home / "o.txt")}, {"options", R"({"createNew":true})"}}, std::string("p"));
    // The call before created o.txt, so createNew has to fail now, and the next line checks that
    // its "o" wasn't replaced by "p".
    EXPECT_EQ(fresh.kind, Answer::Kind::Error);
    EXPECT_EQ(readFileBytes(host.home / "o.txt"), "o");
}
