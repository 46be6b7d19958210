// The file-system commands against a page that sends escaped path parts, a second process that
// swaps folders for links, special files where text files are expected, long names, look-alike
// temporary names, rewrites killed half-way and writes that must not land outside a folder or
// over a change made since the file was read.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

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

constexpr uid_t kNobody = 65534;

bool isError(const Answer& a) { return a.kind == Answer::Kind::Error; }
bool says(const Answer& a, const std::string& text) { return a.error.find(text) != std::string::npos; }

json recursive() { return {{"recursive", true}}; }

// The page's escape of one byte: U+10FE00 + the byte, as UTF-8.
std::string escaped(unsigned char byte) {
    char32_t cp = 0x10FE00 + byte;
    return {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
}

// Runs body in a child process, as the unprivileged user "nobody" when the tests run as root
// (root passes every permission check), with a bound on time and memory so that a read that
// blocks or grows without end fails the test instead of hanging it. The child's exit code.
int inChild(const std::function<int()>& body, bool ordinaryUser) {
    pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        rlimit memory{512u << 20, 512u << 20};
        setrlimit(RLIMIT_DATA, &memory);
        if (ordinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
        int code = 97;  // an exception: never back into the test runner in the child
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return 200 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// The bits of the failed checks, one per case.
struct Checks {
    int bits = 0, next = 1;
    void operator()(bool ok) {
        if (!ok) bits |= next;
        next <<= 1;
    }
};

Answer writeWith(TestHost& host, const std::string& path, const std::string& text, const json& options) {
    return host.call("plugin:fs|write_text_file", json::object(),
                     {{"path", percentEncode(path)}, {"options", options.dump()}}, text);
}

// The name of a temporary file a killed write of this program leaves behind.
std::string leftOverTemporaryName() {
    TempDir scratch;
    TemporaryFile temp = createTemporaryBeside(scratch / "song.txt");
    std::string name = fs::path(temp.path).filename().string();
    releaseTemporary(temp, true);
    return name;
}

HostOptions optionsFor(const std::string& home) {
    HostOptions options;
    options.home = home;
    return options;
}

// A host started afresh over an existing home folder, as the next start of the program.
void startAgain(const std::string& home) {
    lyrova::testing::FakeDialogs d;
    lyrova::testing::FakeWindow w;
    lyrova::testing::FakeEvents e;
    lyrova::testing::FakeOpener o;
    HostCore again({d, w, e, o}, optionsFor(home));
    again.registerServices();
}

}  // namespace

TEST(FsHostile, EscapedPathPartsAreDecodedBeforeTheChecks) {
    TestHost host;
    std::string roaming = host.home / "AppData/Roaming";
    fs::create_directories(roaming + "/lyrova/own");
    fs::create_directories(roaming + "/another-program");
    writeFileBytes(roaming + "/another-program/data.db", "theirs");
    writeFileBytes(host.home / "keep.txt", "keep");
    const std::string dots = escaped('.') + escaped('.');

    for (const json& options : {recursive(), json::object()}) {
        Answer a = host.call("plugin:fs|remove", {{"path", roaming + "/lyrova/" + dots}, {"options", options}});
        EXPECT_TRUE(isError(a));
        EXPECT_TRUE(says(a, "'..'")) << a.error;
    }
    EXPECT_EQ(readFileBytes(roaming + "/another-program/data.db"), "theirs");
    EXPECT_TRUE(fs::exists(roaming + "/lyrova/own"));

    // Reads, listings and writes see the same decoded path.
    for (const auto& [command, args] : std::vector<std::pair<std::string, json>>{
             {"plugin:fs|read_file", {{"path", roaming + "/lyrova/" + dots + "/another-program/data.db"}}},
             {"plugin:fs|read_dir", {{"path", roaming + "/lyrova/" + dots}}},
             {"plugin:fs|exists", {{"path", host.home / "keep.txt" + escaped(0)}}},
             {"plugin:fs|mkdir", {{"path", host.home / "made" + escaped(0) + "hidden"}}}}) {
        Answer a = host.call(command, args);
        EXPECT_TRUE(isError(a)) << command;
        EXPECT_TRUE(says(a, "'..'") || says(a, "NUL")) << command << ": " << a.error;
    }
    Answer w = host.writeText(host.home / "keep.txt" + escaped(0) + ".bak", "x");
    EXPECT_TRUE(says(w, "NUL")) << w.error;
    EXPECT_EQ(readFileBytes(host.home / "keep.txt"), "keep");
    EXPECT_FALSE(fs::exists(host.home / "made"));

    // An escaped slash is a slash: still checked as a path of its components.
    Answer slash = host.call("plugin:fs|remove", {{"path", roaming + "/lyrova" + escaped('/') + dots}, {"options", recursive()}});
    EXPECT_TRUE(says(slash, "'..'")) << slash.error;
    EXPECT_EQ(readFileBytes(roaming + "/another-program/data.db"), "theirs");
}

TEST(FsHostile, RecursiveRemoveIsNotLedOutsideByAFolderSwappedForALink) {
    TestHost host;
    TempDir outside;
    std::string mirror = host.home / "AppData/Roaming/lyrova";
    fs::create_directories(mirror + "/a/b");
    fs::create_directories(outside / "b/victim");
    writeFileBytes(outside / "b/victim/sentinel.txt", "outside");
    fs::create_directory_symlink(outside.path(), mirror + "/spare");
    int realA = open((mirror + "/a").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(realA, 0);

    // Another process of the same user swaps "a" for a link to the outside folder and back.
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        std::string a = mirror + "/a", spare = mirror + "/spare", aside = mirror + "/aside";
        while (!stop) {
            if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE) != 0) {
                rename(a.c_str(), aside.c_str());
                rename(spare.c_str(), a.c_str());
                rename(aside.c_str(), spare.c_str());
            }
        }
    });
    int ledOutside = 0, removed = 0;
    for (int i = 0; i < 3000; ++i) {
        mkdirat(realA, "b/victim", 0755);
        int made = openat(realA, "b/victim/inside.txt", O_WRONLY | O_CREAT, 0644);
        if (made >= 0) close(made);
        Answer a = host.call("plugin:fs|remove", {{"path", mirror + "/a/b/victim"}, {"options", recursive()}});
        if (!isError(a)) ++removed;
        if (!fs::exists(outside / "b/victim/sentinel.txt")) {
            ++ledOutside;
            fs::create_directories(outside / "b/victim");
            writeFileBytes(outside / "b/victim/sentinel.txt", "outside");
        }
    }
    stop = true;
    swapper.join();
    close(realA);
    EXPECT_EQ(ledOutside, 0) << "removals that deleted the link's target";
    EXPECT_GT(removed, 0);
}

TEST(FsHostile, ADataFolderThatIsALinkIsRefusedForRecursiveRemoval) {
    TestHost host;
    TempDir outside;
    fs::create_directories(outside / "x/deeper");
    writeFileBytes(outside / "x/deeper/song.mp3", "ID3");
    std::string cache = host.core.folders().appCache;
    fs::create_directories(fs::path(cache).parent_path());
    fs::create_directory_symlink(outside.path(), cache);
    for (const std::string& target : {cache + "/x", cache + "/x/deeper"}) {
        Answer a = host.call("plugin:fs|remove", {{"path", target}, {"options", recursive()}});
        EXPECT_TRUE(isError(a)) << target;
        EXPECT_TRUE(says(a, "is a link")) << a.error;
    }
    EXPECT_EQ(readFileBytes(outside / "x/deeper/song.mp3"), "ID3");
}

TEST(FsHostile, ReadsTakeRegularFilesOnlyAndNeverBlock) {
    TestHost host;
    std::string pipe = host.home / "pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", host.home / "zero.txt");
    int result = inChild([&] {
        Checks check;
        for (const char* command : {"plugin:fs|read_file", "plugin:fs|read_text_file"})
            for (const std::string& path : {pipe, std::string("/dev/zero"), host.home / "zero.txt"}) {
                Answer a = host.call(command, {{"path", path}});
                check(isError(a) && says(a, "not a regular file"));
            }
        // An append reads the old text first: the same rule.
        Answer append = writeWith(host, pipe, "x", {{"append", true}});
        check(isError(append));
        // Regular files read as before.
        writeFileBytes(host.home / "song.txt", "[Am] la");
        check(host.call("plugin:fs|read_file", {{"path", host.home / "song.txt"}}).bytes == "[Am] la");
        return check.bits;
    }, false);
    EXPECT_EQ(result, 0) << "failed checks (bits), or 200 + the signal that ended a blocked or swollen read";
}

TEST(FsHostile, WritesGoOnlyToRegularFilesOrNewOnes) {
    TestHost host;
    std::string pipe = host.home / "pipe.txt", socketPath = host.home / "socket.txt", device = host.home / "device.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A twin of /dev/null where the system lets us make one (root outside a locked-down container).
    bool haveDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_symlink(pipe, host.home / "link-to-pipe.txt");

    std::vector<std::pair<std::string, mode_t>> cases = {
        {pipe, S_IFIFO}, {socketPath, S_IFSOCK}, {host.home / "link-to-pipe.txt", S_IFIFO}};
    if (haveDevice) cases.push_back({device, S_IFCHR});
    for (const auto& [path, kind] : cases) {
        for (const json& options : {json::object(), json{{"append", true}}}) {
            Answer a = writeWith(host, path, "text", options);
            EXPECT_TRUE(isError(a)) << path;
            EXPECT_TRUE(says(a, "not a regular file")) << a.error;
        }
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, kind) << path << " was replaced";
    }
    close(sock);
    if (!haveDevice) std::printf("note: no device node could be made here; the device case was left out\n");
    // A new file and a regular one are written as before.
    EXPECT_FALSE(isError(host.writeText(host.home / "new.txt", "new")));
    EXPECT_FALSE(isError(host.writeText(host.home / "new.txt", "again")));
    EXPECT_EQ(readFileBytes(host.home / "new.txt"), "again");
}

TEST(FsHostile, NamesOfTheLongestLengthCanBeSaved) {
    TestHost host;
    std::string name;
    while (name.size() + 2 <= 251) name += "ş";  // a long Turkish title, 2 bytes a letter
    name += ".txt";
    name.insert(0, std::string(255 - name.size(), 'a'));
    ASSERT_EQ(name.size(), 255u);
    std::string path = host.home / name;
    ASSERT_FALSE(isError(host.writeText(path, "first"))) << "new file";
    Answer again = host.writeText(path, "second");
    ASSERT_FALSE(isError(again)) << again.error;
    EXPECT_EQ(readFileBytes(path), "second");
    // Rewritten in place (a hard link): the kept copy's name does not grow with the target's either.
    fs::create_hard_link(path, host.home / "other.txt");
    Answer linked = host.writeText(path, "third");
    ASSERT_FALSE(isError(linked)) << linked.error;
    EXPECT_EQ(readFileBytes(host.home / "other.txt"), "third");
}

TEST(FsHostile, TheCleanRemovesOnlyTemporaryFilesThisProgramMade) {
    TestHost host;
    std::string folder = host.home / "lyrics";
    fs::create_directories(folder);
    std::string ours = leftOverTemporaryName(), forged = ours;
    forged[forged.size() - 5] = forged[forged.size() - 5] == '0' ? '1' : '0';  // one check digit off
    const std::vector<std::string> users = {".songs.lyrova-backup", ".x.lyrova-2024v1", ".song.txt.lyrova-Ab12Cd", forged,
                                            ".lyrova-0123456789abcdef-0123456789abcdef.tmp"};
    for (const auto& n : users) writeFileBytes(folder + "/" + n, "the user's " + n);
    writeFileBytes(folder + "/" + ours, "left by a killed write");
    // Our name, but not a plain file of ours with one name: left alone too.
    std::string linkedName = leftOverTemporaryName(), folderName = leftOverTemporaryName();
    writeFileBytes(host.home / "kept-elsewhere.txt", "two names");
    fs::create_hard_link(host.home / "kept-elsewhere.txt", folder + "/" + linkedName);
    fs::create_directory(folder + "/" + folderName);

    ASSERT_FALSE(isError(host.writeText(folder + "/song.txt", "text")));
    EXPECT_FALSE(fs::exists(folder + "/" + ours));
    for (const auto& n : users) EXPECT_EQ(readFileBytes(folder + "/" + n), "the user's " + n) << n;
    EXPECT_TRUE(fs::exists(folder + "/" + linkedName));
    EXPECT_TRUE(fs::is_directory(folder + "/" + folderName));
    EXPECT_TRUE(isOwnTemporaryName(ours));
    EXPECT_FALSE(isOwnTemporaryName(forged));

    // Another user's file under our name stays, even in a folder where anyone may remove files.
    if (geteuid() == 0) {
        TempDir shared;
        chmod(shared.path().c_str(), 0777);
        std::string theirs = shared / leftOverTemporaryName();
        writeFileBytes(theirs, "root's");
        int kept = inChild([&] { return removeStaleTemporaries(shared.path()) == 0 ? 0 : 1; }, true);
        EXPECT_EQ(kept, 0);
        EXPECT_TRUE(fs::exists(theirs));
    }
}

TEST(FsHostile, SetuidAndSetgidAreClearedByARewrite) {
    TempDir shared;
    chmod(shared.path().c_str(), 0777);
    int result = inChild([&] {
        TestHost host;
        Checks check;
        for (bool hardLinked : {false, true}) {
            std::string path = shared / (hardLinked ? "linked" : "plain");
            writeFileBytes(path, "#!/bin/sh\n");
            if (chmod(path.c_str(), 06755) != 0) return 90;
            if (hardLinked) fs::create_hard_link(path, path + ".second");
            check(!isError(host.writeText(path, "#!/bin/sh\necho changed\n")));
            struct stat st {};
            stat(path.c_str(), &st);
            check((st.st_mode & 07777) == 0755);
            check(readFileBytes(path) == "#!/bin/sh\necho changed\n");
        }
        return check.bits;
    }, true);
    EXPECT_EQ(result, 0) << "failed checks (bits)";
    if (geteuid() == 0) {  // and as root, whose own writes keep them unless told
        TestHost host;
        for (bool hardLinked : {false, true}) {
            std::string path = host.home / (hardLinked ? "linked-tool" : "tool");
            writeFileBytes(path, "x");
            chmod(path.c_str(), 06755);
            if (hardLinked) fs::create_hard_link(path, path + ".second");
            ASSERT_FALSE(isError(host.writeText(path, "y")));
            struct stat st {};
            stat(path.c_str(), &st);
            EXPECT_EQ(st.st_mode & 07777, 0755u) << path;
            EXPECT_EQ(readFileBytes(path), "y");
        }
    }
}

TEST(FsHostile, ARewriteInPlaceKilledHalfWayIsPutBackAtTheNextStart) {
    TempDir home;
    std::string song = home / "song.txt";
    const std::string oldText(1000, 'o'), newText(100000, 'n');
    writeFileBytes(song, oldText);
    fs::create_hard_link(song, home / "same-song.txt");  // one file, two names: rewritten in place

    // The system stops the writer half-way: a file size limit ends it with SIGXFSZ.
    int ended = inChild([&] {
        TestHost host(home.path());
        rlimit size{50000, 50000};
        setrlimit(RLIMIT_FSIZE, &size);
        host.writeText(song, newText);
        return 0;
    }, false);
    ASSERT_EQ(ended, 200 + SIGXFSZ) << "the writer was not stopped half-way";
    std::string torn = readFileBytes(song);
    ASSERT_NE(torn, oldText);
    ASSERT_NE(torn, newText);

    // The next start puts the old text back: a reader finds the old text or the new, never a mix.
    TestHost next(home.path());
    EXPECT_EQ(readFileBytes(song), oldText);
    EXPECT_EQ(readFileBytes(home / "same-song.txt"), oldText);
    EXPECT_EQ(fs::hard_link_count(song), 2u);
    std::string journal = next.core.folders().appLocalData + "/unfinished-rewrites";
    EXPECT_TRUE(fs::is_empty(journal));

    // A rewrite that finished stays as written, and leaves nothing to put back.
    ASSERT_FALSE(isError(next.writeText(song, "short")));
    EXPECT_TRUE(fs::is_empty(journal));
    startAgain(home.path());
    EXPECT_EQ(readFileBytes(home / "same-song.txt"), "short");
}

TEST(FsHostile, RecursiveRemoveChecksEverythingCanGoBeforeRemovingAnything) {
    int result = inChild([] {
        TestHost host;
        Checks check;
        std::string mirror = host.home / "AppData/Roaming/lyrova";
        fs::create_directories(mirror + "/stuck");
        writeFileBytes(mirror + "/settings.json", "{}");
        writeFileBytes(mirror + "/lyrics_links.json", "{}");
        writeFileBytes(mirror + "/stuck/inner.txt", "x");
        chmod((mirror + "/stuck").c_str(), 0555);  // its entries cannot be removed
        Answer a = host.call("plugin:fs|remove", {{"path", mirror}, {"options", recursive()}});
        check(isError(a));
        check(says(a, "nothing was removed"));
        check(says(a, "stuck"));
        check(fs::exists(mirror + "/settings.json") && fs::exists(mirror + "/lyrics_links.json"));
        check(fs::exists(mirror + "/stuck/inner.txt"));
        chmod((mirror + "/stuck").c_str(), 0755);
        check(!isError(host.call("plugin:fs|remove", {{"path", mirror}, {"options", recursive()}})));
        check(!fs::exists(mirror));
        if (check.bits) std::fprintf(stderr, "%s\n", a.error.c_str());
        return check.bits;
    }, true);
    EXPECT_EQ(result, 0) << "failed checks (bits)";
}

TEST(FsHostile, AWriteWithinAFolderNeverLandsOutsideIt) {
    TestHost host;
    TempDir outside;
    std::string root = host.home / "Lyrics";
    fs::create_directories(root + "/sub");
    writeFileBytes(root + "/sub/song.txt", "old");
    writeFileBytes(outside / "x.txt", "outside");
    fs::create_symlink(outside / "x.txt", root + "/absolute.txt");
    fs::create_symlink("../../../" + fs::path(outside.path()).filename().string() + "/x.txt", root + "/sub/relative.txt");
    fs::create_symlink(outside / "new.txt", root + "/dangling.txt");
    fs::create_symlink(root + "/sub/song.txt", root + "/inside-link.txt");
    // A folder on the way that leads out: the file's own name is no link, its folder is.
    fs::create_directory_symlink(outside.path(), root + "/away");
    // The relative link must really reach the outside file for the case to mean anything.
    ASSERT_TRUE(fs::exists(root + "/sub/relative.txt"));
    ASSERT_EQ(fs::canonical(root + "/sub/relative.txt"), fs::canonical(outside / "x.txt"));
    json within = {{"within", root}};

    for (const std::string& path : {root + "/absolute.txt", root + "/sub/relative.txt", root + "/dangling.txt", outside / "x.txt",
                                    root + "/away/x.txt", root + "/away/new.txt"}) {
        Answer a = writeWith(host, path, "changed", within);
        EXPECT_TRUE(isError(a)) << path;
        EXPECT_TRUE(says(a, "outside the folder")) << a.error;
    }
    EXPECT_EQ(readFileBytes(outside / "x.txt"), "outside");
    EXPECT_FALSE(fs::exists(outside / "new.txt"));

    for (const std::string& path : {root + "/sub/song.txt", root + "/inside-link.txt", root + "/new.txt"})
        EXPECT_FALSE(isError(writeWith(host, path, "written " + path, within))) << path;
    EXPECT_EQ(readFileBytes(root + "/sub/song.txt"), "written " + root + "/inside-link.txt");
    EXPECT_TRUE(fs::is_symlink(root + "/inside-link.txt"));

    // The folder is decided by what it resolves to; one that does not exist holds nothing.
    fs::create_directory_symlink(root, host.home / "lyrics-link");
    EXPECT_FALSE(isError(writeWith(host, root + "/new.txt", "via", {{"within", host.home / "lyrics-link"}})));
    Answer missing = writeWith(host, root + "/new.txt", "x", {{"within", host.home / "missing"}});
    EXPECT_TRUE(says(missing, "outside the folder")) << missing.error;
    EXPECT_TRUE(isError(writeWith(host, root + "/new.txt", "x", {{"within", 5}})));
    EXPECT_TRUE(isError(writeWith(host, root + "/new.txt", "x", {{"within", "relative/folder"}})));
}

TEST(FsHostile, AWriteThatExpectsTheOldBytesRefusesAChangedFile) {
    EXPECT_EQ(fnv1a64Hex(""), "cbf29ce484222325");
    EXPECT_EQ(fnv1a64Hex("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(fnv1a64Hex("foobar"), "85944171f73967e8");

    TestHost host;
    std::string song = host.home / "song.txt", linked = host.home / "linked.txt";
    writeFileBytes(song, "verse one");
    writeFileBytes(linked, "verse one");
    fs::create_hard_link(linked, host.home / "linked-too.txt");  // rewritten in place
    auto expect = [](const std::string& bytes) {
        return json{{"expect", {{"size", bytes.size()}, {"fnv1a64", fnv1a64Hex(bytes)}}}};
    };
    for (const std::string& path : {song, linked}) {
        // Another program saved a new verse after the read.
        writeFileBytes(path, "verse one\nverse two");
        Answer stale = writeWith(host, path, "VERSE ONE", expect("verse one"));
        EXPECT_TRUE(says(stale, "changed since it was read")) << path << ": " << stale.error;
        EXPECT_EQ(readFileBytes(path), "verse one\nverse two");
        // Same size, other bytes.
        writeFileBytes(path, "verse ONE");
        EXPECT_TRUE(says(writeWith(host, path, "x", expect("verse one")), "changed since it was read"));
        EXPECT_EQ(readFileBytes(path), "verse ONE");
        // Still as read: written.
        Answer fresh = writeWith(host, path, "VERSE ONE", expect("verse ONE"));
        EXPECT_FALSE(isError(fresh)) << fresh.error;
        EXPECT_EQ(readFileBytes(path), "VERSE ONE");
    }
    EXPECT_EQ(readFileBytes(host.home / "linked-too.txt"), "VERSE ONE");
    // A missing file counts as changed; a malformed expectation is refused, not ignored.
    Answer gone = writeWith(host, host.home / "gone.txt", "x", expect(""));
    EXPECT_TRUE(says(gone, "changed since it was read")) << gone.error;
    EXPECT_FALSE(fs::exists(host.home / "gone.txt"));
    for (const json& bad : {json{{"expect", {{"size", 9}}}}, json{{"expect", {{"size", -1}, {"fnv1a64", fnv1a64Hex("")}}}},
                            json{{"expect", {{"size", 9}, {"fnv1a64", "ABCDEF0123456789"}}}}, json{{"expect", "x"}}}) {
        EXPECT_TRUE(isError(writeWith(host, song, "y", bad))) << bad.dump();
        EXPECT_EQ(readFileBytes(song), "VERSE ONE");
    }
    // Options too deep to read are refused when they hold a condition.
    std::string deep = "{\"expect\":" + std::string(1000, '[') + std::string(1000, ']') + "}";
    Answer unreadable = host.call("plugin:fs|write_text_file", json::object(),
                                  {{"path", percentEncode(song)}, {"options", deep}}, std::string("z"));
    EXPECT_TRUE(isError(unreadable));
    EXPECT_EQ(readFileBytes(song), "VERSE ONE");
}
