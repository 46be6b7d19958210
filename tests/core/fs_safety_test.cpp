// The file-system commands against what a hostile page or a messy disk can do: links on
// the way, NUL bytes, other users' files, odd mode options, left-over temporary files,
// names of any bytes and values nested without end.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/path_safety.hpp"
#include "host_test_support.hpp"

using namespace lyrova;
using lyrova::testing::readFileBytes;
using lyrova::testing::TempDir;
using lyrova::testing::TestHost;
using lyrova::testing::writeFileBytes;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Used both as user id and as group id, in the child's setgid and setuid as well as in the chown
// calls, so no account has to be looked up by name.
constexpr uid_t kNobody = 65534;

bool isError(const Answer& a) { return a.kind == Answer::Kind::Error; }

json recursive() { return {{"recursive", true}}; }

// Runs body as the unprivileged user "nobody" when the tests run as root (in a child
// process), else as the current user; its result is the child's exit code.
int asOrdinaryUser(const std::function<int()>& body) {
    if (geteuid() != 0) return body();
    // Giving up root can't be undone within a process, so a child does it and the test process
    // keeps its rights for the checks and the clean-up that follow.
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to change first: once setuid has succeeded the process is no longer root
        // and setgid would be refused. Exit code 99 has bits 1 and 2 set (64+32+2+1), so a failed
        // switch can't pass for a good result where the caller tests those bits.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
        // _exit rather than exit: the child must not run the exit handlers or flush the stdio
        // buffers it inherited from the test runner.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives 98. That is 64+32+2, so a caller
    // testing bit 2 still sees a failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

mode_t currentUmask() {
    // The mask can be read only by setting it, so it is zero for a moment and then put back. It
    // belongs to the whole process: a file created by another thread in between would get no mask.
    mode_t m = umask(0);
    umask(m);
    return m;
}

}  // namespace

// The link sits inside the folder where recursive removal is allowed and points outside it. By
// their text all targets begin with the mirror folder; only resolving the links on the way shows
// that they leave it, while a link as the last part must be unlinked and not entered.
TEST(FsSafety, RecursiveRemoveNeverPassesThroughALink) {
    TestHost host;
    TempDir outside;
    std::string mirror = host.home / "AppData/Roaming/lyrova";
    fs::create_directories(mirror + "/own/sub");
    fs::create_directories(outside / "sub/deeper");
    writeFileBytes(outside / "sub/deeper/song.mp3", "ID3");
    fs::create_directory_symlink(outside.path(), mirror + "/link");

    // Through a link in the middle: the real folder lies outside the program's folders.
    for (const std::string& target : {mirror + "/link/sub", mirror + "/link/sub/deeper", mirror + "/link/sub/"}) {
        Answer a = host.call("plugin:fs|remove", {{"path", target}, {"options", recursive()}});
        EXPECT_TRUE(isError(a)) << target;
    }
    // An error alone isn't enough: a removal that deleted some files and then failed would also
    // report one. Reading the file outside shows that nothing was touched.
    EXPECT_EQ(readFileBytes(outside / "sub/deeper/song.mp3"), "ID3");

    // The link itself goes, never what it points at; real folders inside go as before.
    ASSERT_FALSE(isError(host.call("plugin:fs|remove", {{"path", mirror + "/link"}, {"options", recursive()}})));
    // symlink_status looks at the link itself. A plain exists on the path follows it, so a link
    // left dangling after its target was deleted would count as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(mirror + "/link")));
    EXPECT_EQ(readFileBytes(outside / "sub/deeper/song.mp3"), "ID3");
    ASSERT_FALSE(isError(host.call("plugin:fs|remove", {{"path", mirror + "/own"}, {"options", recursive()}})));
    EXPECT_FALSE(fs::exists(mirror + "/own"));

    // A plain remove of a link to a folder takes the link only.
    fs::create_directory_symlink(outside / "sub", host.home / "shortcut");
    ASSERT_FALSE(isError(host.call("plugin:fs|remove", {{"path", host.home / "shortcut"}})));
    EXPECT_TRUE(fs::exists(outside / "sub/deeper/song.mp3"));
}

// The reverse of the test above: here the text of the path lies outside the program's folder and
// the resolved path inside. Together they pin that the decision rests on the resolved path, both
// for refusing and for allowing.
TEST(FsSafety, RecursiveRemoveChecksTheRealPathOfTheDataFolder) {
    TestHost host;
    // A link from the user's folder into the program's own: what it resolves to is inside.
    std::string mirror = host.home / "AppData/Roaming/lyrova";
    fs::create_directories(mirror + "/cache/x");
    fs::create_directory_symlink(mirror, host.home / "to-mirror");
    // The path reads home/to-mirror/cache, outside the mirror folder, but resolves to
    // mirror/cache, so the recursive removal has to succeed.
    ASSERT_FALSE(isError(host.call("plugin:fs|remove", {{"path", host.home / "to-mirror/cache"}, {"options", recursive()}})));
    EXPECT_FALSE(fs::exists(mirror + "/cache"));
}

// C file calls stop at the first NUL, so a path checked at its full length could act on a shorter
// one: "keep.txt", NUL, "/x" would reach the system as "keep.txt". The commands must therefore
// refuse the byte before they look at anything else.
TEST(FsSafety, ANulByteIsRefusedBeforeAnyOtherCheck) {
    TestHost host;
    // Built by count, because a std::string made from the literal "\0" would be empty and the
    // cases would then test ordinary paths.
    std::string nul(1, '\0');
    writeFileBytes(host.home / "keep.txt", "keep");
    const std::vector<std::pair<std::string, json>> cases = {
        {"plugin:fs|remove", {{"path", host.home.path() + nul}}},
        {"plugin:fs|remove", {{"path", host.home.path() + nul}, {"options", recursive()}}},
        {"plugin:fs|remove", {{"path", "/" + nul}, {"options", recursive()}}},
        {"plugin:fs|remove", {{"path", host.home / "keep.txt" + nul + "/x"}}},
        {"plugin:fs|mkdir", {{"path", host.home / "made" + nul + "hidden"}}},
        {"plugin:fs|read_file", {{"path", host.home / "keep.txt" + nul}}},
        {"plugin:fs|read_dir", {{"path", host.home.path() + nul}}},
        {"plugin:fs|exists", {{"path", host.home / "keep.txt" + nul}}},
        {"plugin:path|join", {{"paths", {host.home.path(), "a" + nul}}}},
        {"plugin:path|dirname", {{"path", host.home / "a" + nul}}},
        {"plugin:path|resolve_directory", {{"directory", 21}, {"path", "x" + nul}}},
        {"plugin:dialog|open", {{"options", {{"defaultPath", host.home.path() + nul}}}}},
    };
    for (const auto& [command, args] : cases) {
        Answer a = host.call(command, args);
        EXPECT_TRUE(isError(a)) << command << " " << args.dump();
        // The message must name the NUL. Some of these paths, such as the home folder or the root
        // with recursive set, would be refused for other reasons too, so an error of another kind
        // would not show that this check comes first.
        EXPECT_NE(a.error.find("NUL"), std::string::npos) << a.error;
    }
    // The bad defaultPath has to be turned down before a dialog is opened, not after the user has
    // answered it.
    EXPECT_TRUE(host.dialogs.seen.empty());
    // The header form of the write, with the byte percent-encoded.
    Answer w = host.call("plugin:fs|write_text_file", json::object(),
                         {{"path", percentEncode(host.home / "keep.txt") + "%00.bak"}, {"options", "{}"}}, std::string("x"));
    // Decoding the header gives "keep.txt", NUL, ".bak". Cut at the NUL this would overwrite
    // keep.txt, which is why its content is compared below.
    EXPECT_TRUE(isError(w));
    EXPECT_TRUE(fs::is_directory(host.home.path()));
    EXPECT_EQ(readFileBytes(host.home / "keep.txt"), "keep");
    // "made", NUL, "hidden" cut short would have created a folder named "made".
    EXPECT_FALSE(fs::exists(host.home / "made"));
}

// The protection must hold for the folder a path ends up at, however it is spelled, yet it must
// not stop the removal of a link that merely points at a protected folder.
TEST(FsSafety, TheRootAndTheHomeFolderAreProtectedByWhatTheyResolveTo) {
    TestHost host;
    writeFileBytes(host.home / "keep.txt", "keep");
    std::string homeName = fs::path(host.home.path()).filename().string();
    fs::create_directories(host.home / "sub");
    // The link leads to the parent of the home folder. With a home of /tmp/abc, the path
    // /tmp/abc/sub/up/abc resolves to /tmp/abc again, though its text looks like something deep
    // inside.
    fs::create_directory_symlink(fs::path(host.home.path()).parent_path(), host.home / "sub/up");
    for (const json& options : {json::object(), recursive()}) {
        Answer a = host.call("plugin:fs|remove", {{"path", host.home / "sub/up/" + homeName}, {"options", options}});
        EXPECT_TRUE(isError(a));
        // A plain remove of a folder with files in it fails anyway, so the wording is checked to
        // show that the protection stopped it and not the file system.
        EXPECT_NE(a.error.find("refusing to change"), std::string::npos) << a.error;
    }
    EXPECT_TRUE(isError(host.call("plugin:fs|mkdir", {{"path", host.home / "sub/up/" + homeName}})));
    // A write whose folder on the way leads back up lands on the home folder itself: refused.
    Answer write = host.writeText(host.home / "sub/up/" + homeName, "x");
    EXPECT_TRUE(isError(write));
    EXPECT_NE(write.error.find("refusing to change"), std::string::npos) << write.error;
    // A link to the home folder or the root is removed as a link; what it points at stays.
    fs::create_directory_symlink(host.home.path(), host.home / "sub/home-again");
    fs::create_directory_symlink("/", host.home / "sub/root");
    // The trailing slash on the first path matters: to the system it means the folder behind the
    // link, so it must be dropped for the link itself to be removed.
    for (const std::string& path : {host.home / "sub/home-again/", host.home / "sub/root"})
        EXPECT_FALSE(isError(host.call("plugin:fs|remove", {{"path", path}}))) << path;
    EXPECT_FALSE(fs::exists(fs::symlink_status(host.home / "sub/root")));
    EXPECT_EQ(readFileBytes(host.home / "keep.txt"), "keep");
    EXPECT_TRUE(fs::exists("/etc"));
}

// Replacing a file by renaming another over it needs rights on the folder only, so it would get
// past a read-only file. The test pins that the file's own permission decides, in both directions.
TEST(FsSafety, AWriteNeedsThePermissionOfTheFileItself) {
    TempDir dir;
    // Everyone may create and rename here, so a refused write can only come from the mode of the
    // file itself.
    chmod(dir.path().c_str(), 0777);
    std::string readOnly = dir / "read-only.txt", othersShared = dir / "shared.txt";
    writeFileBytes(readOnly, "old");
    writeFileBytes(othersShared, "old shared");
    chmod(readOnly.c_str(), 0444);
    chmod(othersShared.c_str(), 0666);
    uid_t me = geteuid();
    // As root the two files get different owners: the read-only one belongs to the user who will
    // write, the shared one stays with root. Without root both belong to the current user and only
    // the mode bits are tested.
    if (me == 0) chown(readOnly.c_str(), kNobody, kNobody);  // nobody's own file, read-only
    struct stat before {};
    stat(othersShared.c_str(), &before);

    // Expectations that failed in the child would be lost with its process, so the body reports
    // through its exit code: bit 1 if the read-only file was written, bit 2 if the shared one was
    // refused. Zero is the good result.
    int result = asOrdinaryUser([&] {
        TestHost host;
        int bits = 0;
        if (!isError(host.writeText(readOnly, "new"))) bits |= 1;
        if (isError(host.writeText(othersShared, "new shared"))) bits |= 2;
        return bits;
    });
    EXPECT_EQ(result & 1, 0) << "a read-only file was overwritten";
    EXPECT_EQ(result & 2, 0) << "a writable file of another user was refused";
    EXPECT_EQ(readFileBytes(readOnly), "old");
    EXPECT_EQ(readFileBytes(othersShared), "new shared");
    struct stat after {};
    stat(othersShared.c_str(), &after);
    EXPECT_EQ(after.st_uid, before.st_uid);  // still its owner's, not the writer's
    // The same inode shows that the content was written into the existing file. A new file renamed
    // into place would have another inode and would belong to the writer.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
}

// Covers what a rename over the given path would destroy: symbolic links, hard links and the
// owner. The write has to follow links to the final file and leave each name on the way as it was.
TEST(FsSafety, AWriteKeepsLinksAndTheOwner) {
    TestHost host;
    fs::create_directories(host.home / "real");
    std::string target = host.home / "real/song.txt";
    writeFileBytes(target, "old");
    fs::create_symlink(target, host.home / "link.txt");
    // A relative target counts from the folder of the link, not from the current directory, so the
    // second hop works only if the resolver joins it to that folder.
    fs::create_symlink("link.txt", host.home / "link-to-link.txt");  // relative, two hops
    ASSERT_FALSE(isError(host.writeText(host.home / "link-to-link.txt", "through the links")));
    EXPECT_TRUE(fs::is_symlink(host.home / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(host.home / "link-to-link.txt"));
    EXPECT_EQ(readFileBytes(target), "through the links");
    // A dangling link creates its target.
    fs::create_symlink(host.home / "real/new.txt", host.home / "dangling.txt");
    ASSERT_FALSE(isError(host.writeText(host.home / "dangling.txt", "created")));
    EXPECT_TRUE(fs::is_symlink(host.home / "dangling.txt"));
    EXPECT_EQ(readFileBytes(host.home / "real/new.txt"), "created");
    // A loop of links fails.
    fs::create_symlink(host.home / "loop-b", host.home / "loop-a");
    fs::create_symlink(host.home / "loop-a", host.home / "loop-b");
    // loop-a leads to loop-b and back, so there is no final file. The resolver has to give up with
    // an error instead of following links for ever.
    EXPECT_TRUE(isError(host.writeText(host.home / "loop-a", "x")));

    // A hard link stays one file.
    std::string hard = host.home / "hard.txt";
    fs::create_hard_link(target, hard);
    ASSERT_FALSE(isError(host.writeText(hard, "both names")));
    EXPECT_EQ(readFileBytes(target), "both names");
    // A rename over one name would detach it from the other: the count would drop to 1 and the
    // target would keep the old text.
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    // Writing in place without cutting the file would leave "shortnames" here: five new bytes
    // followed by the last five of "both names".
    ASSERT_FALSE(isError(host.writeText(hard, "short")));  // shorter text leaves no old tail
    EXPECT_EQ(readFileBytes(target), "short");

    // Root writing another user's file keeps that user as its owner.
    if (geteuid() == 0) {
        std::string theirs = host.home / "theirs.txt";
        writeFileBytes(theirs, "x");
        // Only root may give a file to another user, hence the check around this block.
        chown(theirs.c_str(), kNobody, kNobody);
        ASSERT_FALSE(isError(host.writeText(theirs, "y")));
        struct stat st {};
        stat(theirs.c_str(), &st);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
        EXPECT_EQ(readFileBytes(theirs), "y");
    }
}

// The mode from the options is cut to the nine permission bits and then reduced by the umask, so a
// page can't ask for set-user-id, set-group-id or sticky files.
TEST(FsSafety, ModeOptionsKeepPermissionBitsUnderTheUmask) {
    TestHost host;
    mode_t mask = currentUmask();
    struct Case {
        unsigned mode;
        const char* name;
    };
    // JSON has no octal numbers, so modes travel in decimal: 3583 is 06777, both set-id bits plus
    // all permissions. Under a umask of 022 the file must end up as 0755, while 0600 passes
    // unchanged.
    for (const Case& c : {Case{3583, "suid.txt"}, Case{07777, "all.txt"}, Case{0600, "private.txt"}, Case{0777, "open.txt"}}) {
        std::string path = host.home / c.name;
        Answer a = host.call("plugin:fs|write_text_file", json::object(),
                             {{"path", percentEncode(path)}, {"options", json{{"mode", c.mode}}.dump()}}, std::string("x"));
        ASSERT_FALSE(isError(a)) << a.error;
        struct stat st {};
        stat(path.c_str(), &st);
        // The left side keeps all twelve mode bits, so a set-id or sticky bit that slipped through
        // would make the comparison fail.
        EXPECT_EQ(st.st_mode & 07777, c.mode & 0777 & ~mask) << c.name;
    }
}

TEST(FsSafety, LeftOverTemporaryFilesAreClearedByTheNextWrite) {
    TestHost host;
    std::string folder = host.home / "lyrics";
    fs::create_directories(folder);
    // Names our writes make, as a killed write leaves them.
    auto leftOver = [] {
        TempDir scratch;
        // The name comes from the function the writes themselves use, so this test follows if the
        // naming pattern changes. It is copied before the temporary file is released.
        TemporaryFile temp = createTemporaryBeside(scratch / "song.txt");
        std::string name = fs::path(temp.path).filename().string();
        releaseTemporary(temp, true);
        return name;
    };
    const std::string killed = "/" + leftOver(), elsewhere = "/" + leftOver(), settings = "/" + leftOver();
    writeFileBytes(folder + killed, std::string(4096, 'x'));   // left by a killed write
    writeFileBytes(folder + elsewhere, "x");                     // being written elsewhere
    writeFileBytes(folder + "/.notes.txt", "hidden, the user's");
    writeFileBytes(folder + "/song.txt.lyrova-Ab12Cd", "not ours: no leading dot");
    writeFileBytes(folder + "/.x.lyrova-short", "not ours: wrong tail");
    // The lock marks a temporary file as in use. flock ties it to this one open call, so even an
    // attempt from the same process through another descriptor finds it taken, which lets a single
    // process play both sides.
    int held = open((folder + elsewhere).c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    // Writing song.txt also clears its folder. Only names that match the pattern in full and whose
    // file is not locked may go; the near misses above must stay.
    ASSERT_FALSE(isError(host.writeText(folder + "/song.txt", "text")));
    EXPECT_FALSE(fs::exists(folder + killed));
    EXPECT_TRUE(fs::exists(folder + elsewhere));
    for (const char* kept : {"/.notes.txt", "/song.txt.lyrova-Ab12Cd", "/.x.lyrova-short", "/song.txt"})
        EXPECT_TRUE(fs::exists(folder + kept)) << kept;
    // Closing the descriptor gives up the lock, so it must come after the checks.
    close(held);

    // The program's own folders are cleared when the host starts.
    std::string mirror = host.home / "AppData/Roaming/lyrova";
    fs::create_directories(mirror);
    writeFileBytes(mirror + settings, "{");
    {
        lyrova::testing::FakeDialogs d;
        lyrova::testing::FakeWindow w;
        lyrova::testing::FakeEvents e;
        lyrova::testing::FakeOpener o;
        HostOptions options;
        options.home = host.home.path();
        // A second host on the same home stands for a restart. The fakes are declared first and so
        // are destroyed after it, and the block ends its life before the folder is checked.
        HostCore again({d, w, e, o}, options);
        again.registerServices();
    }
    EXPECT_FALSE(fs::exists(mirror + settings));
}

// File names on disk are bytes, but the answer is JSON and must be UTF-8. The listing therefore
// shows escaped names, and every command given such a name has to find the original file again.
TEST(FsSafety, NamesOfAnyBytesAreListedUnderPathsThatOpenThemAgain) {
    TestHost host;
    std::string lib = host.home / "lib";
    const std::vector<std::string> names = {"back\\slash", "latin-\xfe\xf0.txt", "\xff", "bad-\xc3(.txt",
                                            "plain.txt", "private-\xf4\x8f\xb9\x81.txt"};
    fs::create_directories(lib);
    for (const auto& n : names) {
        fs::create_directories(lib + "/" + n + "-dir");
        writeFileBytes(lib + "/" + n + "-dir/inner.txt", "in " + n);
        writeFileBytes(lib + "/" + n, "file " + n);
    }
    Answer listing = host.call("plugin:fs|read_dir", {{"path", lib}});
    ASSERT_FALSE(isError(listing));
    // The parser throws on bytes that are not UTF-8, so a name passed on raw would fail here.
    json entries = json::parse(listing.wireBody());  // valid JSON text throughout
    ASSERT_EQ(entries.size(), names.size() * 2);
    std::size_t reopened = 0;
    for (const auto& e : entries) {
        std::string shown = e["name"];
        std::string path = lib + "/" + shown;
        if (e["isDirectory"] == true) {
            Answer inner = host.call("plugin:fs|read_dir", {{"path", path}});
            ASSERT_FALSE(isError(inner)) << inner.error;
            Answer text = host.call("plugin:fs|read_file", {{"path", path + "/inner.txt"}});
            ASSERT_FALSE(isError(text)) << text.error;
            // The last four characters are the "-dir" added above. What remains decodes to the
            // original name, which is also the content, so this proves that the right folder was
            // opened.
            EXPECT_EQ(text.bytes, "in " + decodeFileName(shown.substr(0, shown.size() - 4)));
        } else {
            Answer text = host.call("plugin:fs|read_file", {{"path", path}});
            ASSERT_FALSE(isError(text)) << text.error;
            EXPECT_EQ(text.bytes, "file " + decodeFileName(shown));
            ASSERT_FALSE(isError(host.writeText(path, "again"))) << shown;
            // Read through the raw name on disk: a write that took the escaped name literally
            // would have made a second file and left this one with its old text.
            EXPECT_EQ(readFileBytes(lib + "/" + decodeFileName(shown)), "again");
        }
        ++reopened;
    }
    EXPECT_EQ(reopened, names.size() * 2);
    // The backslash is part of the name, not a separator.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const json& e) { return e["name"] == "back\\slash"; }));
}

// A byte that is not part of valid UTF-8 becomes the code point U+10FE00 plus its value: FF turns
// into U+10FEFF, in UTF-8 F4 8F BB BF. A name that already holds a code point of that range has
// its four bytes escaped one by one, so decoding gives back exactly those bytes.
TEST(FsSafety, FileNameEscapesRoundTrip) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"Şarkı ğüöçİı 日本語", "Şarkı ğüöçİı 日本語"},
        {"\xff", "\xf4\x8f\xbb\xbf"},
        {"a\xc3(b", "a\xf4\x8f\xbb\x83(b"},
        {"\xed\xa0\x80", "\xf4\x8f\xbb\xad\xf4\x8f\xba\xa0\xf4\x8f\xba\x80"},  // an encoded surrogate is not UTF-8
        {"\xf4\x8f\xb9\x81", "\xf4\x8f\xbb\xb4\xf4\x8f\xba\x8f\xf4\x8f\xba\xb9\xf4\x8f\xba\x81"},  // our own range, escaped
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(encodeFileName(bytes), text);
        EXPECT_EQ(decodeFileName(encodeFileName(bytes)), bytes);
        // dump throws on text that is not valid UTF-8, so this checks that an escaped name can go
        // into an answer.
        EXPECT_NO_THROW((void)json(encodeFileName(bytes)).dump());
    }
}

TEST(FsSafety, DecodedValuesHaveABoundedDepth) {
    // Builds a value of the given depth: nested(2) is [[1]].
    auto nested = [](std::size_t depth, const std::string& inner = "1") {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    EXPECT_TRUE(jsonDepthWithin(nested(kMaxJsonDepth)));
    // The limit itself is still allowed; one level more is not.
    EXPECT_FALSE(jsonDepthWithin(nested(kMaxJsonDepth + 1)));
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_TRUE(jsonDepthWithin("[\"" + std::string(100000, '[') + "\\\"" + std::string(1000, '{') + "\"]"));

    auto deep = decodeCall("plugin%3Aevent%7Cemit", "application/json",
                           "{\"event\":\"x\",\"payload\":" + nested(100000) + "}", {});
    // The refusal comes back as an empty call with an error text, not as an exception. Depth has
    // to be limited because handling such a value level by level could use up the stack.
    EXPECT_FALSE(deep.call);
    EXPECT_NE(deep.error.find("nested deeper than 256"), std::string::npos) << deep.error;
    auto fine = decodeCall("plugin%3Aevent%7Cemit", "application/json",
                           "{\"event\":\"x\",\"payload\":" + nested(200) + "}", {});
    // 200 levels plus the object around them stay under the limit.
    ASSERT_TRUE(fine.call);
    EXPECT_TRUE(parseJsonBounded(nested(100000)).is_discarded());

    // Deep options of a write read as the defaults.
    TestHost host;
    Answer a = host.call("plugin:fs|write_text_file", json::object(),
                         {{"path", percentEncode(host.home / "o.txt")}, {"options", "{\"a\":" + nested(100000) + "}"}},
                         std::string("o"));
    // Options nested too deep count as unreadable, and unreadable options don't fail a write.
    EXPECT_FALSE(isError(a));
    EXPECT_EQ(readFileBytes(host.home / "o.txt"), "o");
}
