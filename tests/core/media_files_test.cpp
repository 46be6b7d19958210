// Songs by address: the range rules, what the server answers, and who may open a song.
#include "core/media_files.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "core/services/services.hpp"
#include "host_test_support.hpp"

using namespace lyrova;
using lyrova::testing::TestHost;
using lyrova::testing::writeFileBytes;
using nlohmann::json;
using K = MediaRange::Kind;

namespace {

// One answer in a form that is easy to compare: a streamed body is gathered into the same string
// as a plain one, and the headers can be looked up by name.
struct Served {
    int status;
    std::string body;
    std::map<std::string, std::string> headers;
    std::chrono::milliseconds writeTimeout{0};
};

// Asks the media store directly, with no socket between, and plays the server's part by running
// the stream to its end. An empty range means that no Range header is sent at all.
Served get(const MediaFiles& media, const std::string& target, const std::string& range = {}, const std::string& method = "GET") {
    http::HttpRequest req;
    req.method = method;
    req.target = target;
    // The store looks for the header under its lower-case name, so the key is written that way
    // here.
    if (!range.empty()) req.headers["range"] = range;
    http::HttpResponse r = media.answer(req);
    Served out{r.status, r.body, {}, r.streamWriteTimeout};
    for (const auto& [name, value] : r.headers) out.headers[name] = value;
    if (r.stream) {
        EXPECT_TRUE(r.streamLength.has_value());
        std::string streamed;
        // The sink takes all it is given and the second callback answers false, so nothing on this
        // side cuts the stream short.
        r.stream([&](std::string_view bytes) { streamed += bytes; return true; }, [] { return false; });
        // The stream has to give exactly the length it announced, because a client relies on that
        // number to know where the body ends.
        EXPECT_EQ(streamed.size(), *r.streamLength);
        out.body = streamed;
    }
    // The content type is a field of its own in the response, so it is added to the map for the
    // tests to find.
    out.headers["Content-Type"] = r.contentType;
    return out;
}

}  // namespace

TEST(MediaRange, AnswersEachFormOfTheHeader) {
    // Both ends of a range count, so "0-99" is 100 bytes. A missing end runs to the last byte, and
    // a missing start counts from the end: "-100" of 1,000 starts at 900. An empty file has no
    // first byte, so even "0-" can't be met there. A number too large for 64 bits makes the header
    // count as not understood, so it must not wrap round to a small offset.
    struct Case {
        const char* header;
        std::uint64_t size;
        K kind;
        std::uint64_t offset, length;
    } cases[] = {
        {"", 1000, K::Whole, 0, 1000},
        {"bytes=0-", 1000, K::Part, 0, 1000},
        {"bytes=0-99", 1000, K::Part, 0, 100},
        {"bytes=900-", 1000, K::Part, 900, 100},
        {"bytes=900-5000", 1000, K::Part, 900, 100},  // past the end: up to the end
        {"bytes=-100", 1000, K::Part, 900, 100},
        {"bytes=-5000", 1000, K::Part, 0, 1000},
        {" bytes=10-19 ", 1000, K::Part, 10, 10},
        {"bytes=1000-", 1000, K::Unsatisfiable, 0, 0},
        {"bytes=-0", 1000, K::Unsatisfiable, 0, 0},
        {"bytes=0-", 0, K::Unsatisfiable, 0, 0},
        // Not taken: answered whole.
        {"bytes=20-10", 1000, K::Whole, 0, 1000},
        {"bytes=0-1,5-6", 1000, K::Whole, 0, 1000},
        {"items=0-1", 1000, K::Whole, 0, 1000},
        {"bytes=a-b", 1000, K::Whole, 0, 1000},
        {"bytes=-", 1000, K::Whole, 0, 1000},
        {"bytes=99999999999999999999999-", 1000, K::Whole, 0, 1000},
    };
    for (const auto& c : cases) {
        MediaRange r = mediaRangeOf(c.header, c.size);
        EXPECT_EQ(r.kind, c.kind) << c.header;
        // An unsatisfiable range has no bytes to send, so its offset and length are not compared.
        if (c.kind != K::Unsatisfiable) {
            EXPECT_EQ(r.offset, c.offset) << c.header;
            EXPECT_EQ(r.length, c.length) << c.header;
        }
    }
}

// Opens one file and asks for it in each way a player may: whole, a middle part, the tail, and
// past the end. Then come the requests that must be refused.
TEST(MediaFiles, ServesAnOpenedSongWholeAndInParts) {
    lyrova::testing::TempDir dir;
    std::string bytes;
    // The bytes follow a pattern and take in every value, NUL included, so a shifted or
    // text-converted answer would not compare equal.
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7);
    writeFileBytes(dir / "Song.FLAC", bytes);
    MediaFiles media;
    std::string address = media.open(dir / "Song.FLAC");
    ASSERT_TRUE(address.starts_with(kMediaPrefix));
    EXPECT_EQ(address.find("Song"), std::string::npos) << "the address holds no path";

    Served whole = get(media, address);
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body, bytes);
    EXPECT_EQ(whole.headers["Content-Type"], "audio/flac");
    EXPECT_EQ(whole.headers["Accept-Ranges"], "bytes");
    // A player stops reading while its buffer is full, or while the song is paused.
    EXPECT_GE(whole.writeTimeout, std::chrono::hours(1));

    // The 100 bytes lie across the 256 KiB mark at 262,144, so the part begins on one side of it
    // and ends on the other.
    Served part = get(media, address, "bytes=262100-262199");
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.body, bytes.substr(262100, 100));
    EXPECT_EQ(part.headers["Content-Range"], "bytes 262100-262199/300000");

    Served tail = get(media, address, "bytes=-10");
    EXPECT_EQ(tail.body, bytes.substr(299990));

    // The last byte is number 299,999, so a start at 300,000 is the first one that can't be met.
    // The 416 answer names the size, from which a client can ask again.
    Served none = get(media, address, "bytes=300000-");
    EXPECT_EQ(none.status, 416);
    EXPECT_EQ(none.headers["Content-Range"], "bytes */300000");

    EXPECT_EQ(get(media, address, {}, "POST").status, 405);
    // The right prefix with a name that was never handed out, and then the file's real path:
    // neither is an address.
    EXPECT_EQ(get(media, std::string(kMediaPrefix) + "0123456789abcdef0123456789abcdef").status, 404);
    EXPECT_EQ(get(media, "/" + dir.path() + "/Song.FLAC").status, 404);

    // A song removed from the disk is gone from its address too.
    std::filesystem::remove(dir / "Song.FLAC");
    // The address is still known to the store, so the 404 shows that the file is looked up anew
    // for each request.
    EXPECT_EQ(get(media, address).status, 404);
}

TEST(MediaFiles, KeepsOnlyTheNewestAddresses) {
    lyrova::testing::TempDir dir;
    writeFileBytes(dir / "a.mp3", "abc");
    MediaFiles media;
    std::string first = media.open(dir / "a.mp3");
    EXPECT_NE(media.open(dir / "a.mp3"), first) << "every opening gets a name of its own";
    // With the two openings above, this makes kMaxOpen + 2, so the first address has been pushed
    // out.
    for (std::size_t i = 0; i < MediaFiles::kMaxOpen; ++i) media.open(dir / "a.mp3");
    EXPECT_EQ(get(media, first).status, 404);
    // A full store still takes a new song: it drops an old address and does not refuse the
    // opening.
    EXPECT_EQ(get(media, media.open(dir / "a.mp3")).body, "abc");
}

// The extension is matched without regard to case. In "/m.d/a" the dot belongs to the folder, so
// the file has no extension, and that falls back to audio/mpeg just as an unknown one does.
TEST(MediaFiles, MediaTypesFollowTheExtension) {
    for (auto [path, type] : std::vector<std::pair<std::string, std::string>>{
             {"/m/a.mp3", "audio/mpeg"}, {"/m/a.WAV", "audio/wav"}, {"/m/a.ogg", "audio/ogg"}, {"/m/a.flac", "audio/flac"},
             {"/m/a.m4a", "audio/mp4"}, {"/m/a.aac", "audio/aac"}, {"/m.d/a", "audio/mpeg"}, {"/m/a.wma", "audio/mpeg"}})
        EXPECT_EQ(mediaTypeOf(path), type) << path;
}

// Runs the handler with its own scope, where everything is allowed but one file. The store is
// shared with the commands, so the test can set the origin and fetch the song from the same
// object.
TEST(OpenMedia, GivesAnAddressOnlyForAReadableFileInsideTheScope) {
    lyrova::testing::TempDir dir;
    writeFileBytes(dir / "open.mp3", "song");
    writeFileBytes(dir / "secret.mp3", "secret");
    std::filesystem::create_directories(dir / "folder.mp3");
    acl::Scope scope;
    scope.allow = {{{"path", "**"}}};
    scope.deny = {{{"path", dir / "secret.mp3"}}};
    Access access;
    access.globalScope = &scope;
    auto media = std::make_shared<MediaFiles>();
    auto commands = makeProgramCommands(UserFolders::resolve("test", dir.path()), media);
    auto handler = commands->find("open_media");
    ASSERT_TRUE(handler.has_value());
    EXPECT_EQ(handler->scopeOf, "fs");
    auto run = [&](const std::string& path) {
        Call call;
        call.command = "open_media";
        call.args = {{"path", path}};
        Answer answer;
        handler->run(call, access, [&](Answer a) { answer = std::move(a); });
        return answer;
    };
    // Until an origin is set, even a readable and allowed file gets an error and no address.
    EXPECT_EQ(run(dir / "open.mp3").error, "songs are not served by address here");
    media->setOrigin("http://127.0.0.1:4321");
    Answer opened = run(dir / "open.mp3");
    ASSERT_EQ(opened.kind, Answer::Kind::Json) << opened.error;
    std::string url = opened.value.at("url").get<std::string>();
    ASSERT_TRUE(url.starts_with(std::string("http://127.0.0.1:4321") + kMediaPrefix)) << url;
    // The store knows only the part after the origin, so the origin is cut off before asking for
    // the bytes.
    EXPECT_EQ(get(*media, url.substr(std::string("http://127.0.0.1:4321").size())).body, "song");

    EXPECT_EQ(run(dir / "secret.mp3").error, "forbidden path: " + dir / "secret.mp3");
    EXPECT_EQ(run(dir / "../x.mp3").error, "path must not contain '..': " + dir / "../x.mp3");
    // The name looks like a song but is a folder, so the check must look at the file itself and
    // not at its extension.
    EXPECT_EQ(run(dir / "folder.mp3").error, "not a file: " + dir / "folder.mp3");
    EXPECT_TRUE(run(dir / "missing.mp3").error.starts_with("failed to open file " + dir / "missing.mp3")) << run(dir / "missing.mp3").error;
}

// Goes through the host's own permission check, which the test above passes by when it runs the
// handler directly.
TEST(OpenMedia, TheWindowsGrantAllowsIt) {
    TestHost host;
    writeFileBytes(host.home / "song.mp3", "song");
    host.core.media().setOrigin("");
    Answer a = host.call("open_media", {{"path", host.home / "song.mp3"}});
    ASSERT_EQ(a.kind, Answer::Kind::Json) << a.error;
    EXPECT_TRUE(a.value.at("url").get<std::string>().starts_with(kMediaPrefix));
}

// Over a real socket: the server sends a song's part with its length, as a media player needs.
TEST(MediaServer, SendsAPartWithItsLengthAndAHeadWithoutBody) {
    lyrova::testing::TempDir dir;
    writeFileBytes(dir / "a.wav", "0123456789");
    // Held by shared_ptr: the server's callback keeps a copy, so the store stays alive for the
    // detached thread after this test has ended.
    auto media = std::make_shared<MediaFiles>();
    std::string address = media->open(dir / "a.wav");
    // The polling thread never ends: the server lives as long as the test process.
    auto* server = new http::LoopbackServer([](const http::HttpRequest&) { return std::nullopt; },
                                            [media](const http::HttpRequest& r) { return media->answer(r); });
    // Port 0 lets the system choose a free one, so test runs side by side don't collide.
    int port = server->bind(0);
    std::thread([server] { server->run(); }).detach();
    // Sends one request and returns the raw answer. The given head must end in a line break,
    // because the Host line and the closing blank line are put straight after it.
    auto ask = [&](const std::string& head) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        std::string request = head + "Host: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
        EXPECT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
        std::string answer;
        char buffer[4096];
        // Reads until recv gives 0, so the loop counts on the server closing the connection after
        // its answer.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return answer;
    };
    std::string part = ask("GET " + address + " HTTP/1.1\r\nRange: bytes=2-5\r\n");
    EXPECT_TRUE(part.starts_with("HTTP/1.1 206 Partial Content\r\n")) << part;
    // The line breaks on both sides pin the whole header line, so a length of 40 would not match.
    EXPECT_NE(part.find("\r\nContent-Length: 4\r\n"), std::string::npos) << part;
    EXPECT_NE(part.find("\r\nContent-Range: bytes 2-5/10\r\n"), std::string::npos) << part;
    EXPECT_EQ(part.find("chunked"), std::string::npos) << part;
    // Bytes 2 to 5 of the ten digits are "2345", and nothing may follow them.
    EXPECT_TRUE(part.ends_with("\r\n\r\n2345")) << part;
    std::string head = ask("HEAD " + address + " HTTP/1.1\r\n");
    EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n")) << head;
    EXPECT_NE(head.find("\r\nContent-Length: 10\r\n"), std::string::npos) << head;
    // The answer ends with the blank line after the headers, though the length above is that of
    // the whole song.
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << head;
}
