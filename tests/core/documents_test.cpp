// Keys, the perfect-hash lookup, fetch, the request routine with its fallbacks
// and media types, and the table generator.
#include "core/documents.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "embed_docs/embed.hpp"

namespace lyrova::docs {
// Checks how a request path turns into a served document, from key building through hash lookup
// and decompression to the choice of fallback and media type. The tests use two sources: this
// constant table, defined elsewhere and linked in, and small tables made on the spot with
// embed::buildTable when a case needs damaged, odd or missing content. Results of requestDocument
// hold either an answer or an error text, so each test asserts which one it got before reading it.
// The last tests cover the generator itself, whose result must agree with the linked table.
extern const DocumentTable kFixtureDocuments;
}

namespace lyrova::docs {
namespace {

namespace fs = std::filesystem;
using embed::BuiltTable;
using embed::SourceDocument;
using namespace std::literals;

// value() throws when the page is absent, so a broken fixture fails the test instead of comparing
// against nothing.
std::string hostPage() { return fetchDocument(kFixtureDocuments, "/index.html").value(); }

struct KeyCase {
    std::string path, key;
};

TEST(MakeKey, JoinsComponentsRooted) {
    // Both slash kinds separate components, and empty or "." components are dropped, so "a\/\b"
    // gives "/a/b". A ".." stays as an ordinary component: "a/../b" becomes "/a/../b" and is not
    // resolved to "/b".
    const KeyCase cases[] = {
        {"assets/index-BRcw2A4k.js", "/assets/index-BRcw2A4k.js"},
        {"assets\\index-BRcw2A4k.js", "/assets/index-BRcw2A4k.js"},
        {"/index.html", "/index.html"},
        {"\\index.html", "/index.html"},
        {"./icons/./logo.png", "/icons/logo.png"},
        {"a/../b", "/a/../b"},
        {"..\\x", "/../x"},
        {"//a///b//", "/a/b"},
        {"a\\/\\b", "/a/b"},
        {"", "/"},
        {".", "/"},
        {"index.html", "/index.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(makeKey(c.path), c.key) << "path: " << c.path;
}

TEST(DocumentTable, LookupFindsEveryKeyAndNothingElse) {
    ASSERT_EQ(kFixtureDocuments.count, 9u);
    // One displacement serves five keys, rounded up: (9 + 4) / 5 = 2.
    EXPECT_EQ(kFixtureDocuments.displacementCount, 2u);
    for (std::size_t i = 0; i < kFixtureDocuments.count; ++i) {
        const DocumentEntry& e = kFixtureDocuments.entries[i];
        // Comparing addresses shows that the lookup lands on this very slot, not merely on an
        // entry that looks the same.
        EXPECT_EQ(kFixtureDocuments.lookup(e.key), &e) << e.key;
    }
    // A perfect hash sends foreign strings to some slot too, so only a comparison with the stored
    // key can turn them down. These differ from real keys by case, a slash, a missing letter or a
    // trailing space.
    for (std::string_view key : {"", "/", "index.html", "/INDEX.HTML", "/index.htm", "/index.html/", "/favicon.svg",
                                 "/assets", "/docs", "/icons/logo.png "})
        EXPECT_EQ(kFixtureDocuments.lookup(key), nullptr) << key;
}

TEST(DocumentTable, EmptyTableFindsNothing) {
    // Null pointers with zero counts: the lookup has to give up before it reads an entry or
    // reduces a hash by a zero count.
    const DocumentTable empty{nullptr, 0, nullptr, 0, 0};
    EXPECT_EQ(empty.lookup("/index.html"), nullptr);
    EXPECT_EQ(fetchDocument(empty, "/index.html"), std::nullopt);
    const DocumentResult r = requestDocument(empty, "/");
    EXPECT_FALSE(r.answer);
    // Even for "/" the error names the host page, because that is the last candidate tried, and it
    // is written without the leading slash.
    EXPECT_EQ(r.error, "asset not found: index.html");

    const BuiltTable built = embed::buildTable({});
    EXPECT_EQ(built.table.lookup("/x"), nullptr);
}

TEST(DocumentTable, BuiltIndexIsPerfectForManySizes) {
    for (std::size_t n = 1; n <= 60; ++n) {
        std::vector<SourceDocument> docs;
        for (std::size_t i = 0; i < n; ++i) docs.push_back({"/d" + std::to_string(i) + ".js", "x"});
        const BuiltTable built = embed::buildTable(docs);
        // Integer division rounds up here: n = 5 gives 9 / 5 = 1, n = 6 gives 10 / 5 = 2.
        EXPECT_EQ(built.table.displacementCount, (n + 4) / 5);
        for (const auto& d : docs) {
            const DocumentEntry* e = built.table.lookup(d.key);
            ASSERT_NE(e, nullptr) << d.key;
            EXPECT_EQ(e->key, d.key);
        }
        // The built keys stop at n - 1, so this is the nearest name of the same shape that was
        // never added.
        EXPECT_EQ(built.table.lookup("/d" + std::to_string(n) + ".js"), nullptr);
    }
}

struct RequestCase {
    std::string path, servedKey, mediaType;
};

TEST(RequestDocument, CandidatesAndMediaTypes) {
    // Candidates are tried in turn: the path itself, then with ".html", then "/index.html" below
    // it, and at last the host page. So "/index" and "/docs" find their pages, while "/settings"
    // falls through to "/index.html". Percent escapes are decoded with either hex case, but key
    // letters are case-sensitive, so "/ASSETS/..." gets the host page.
    const RequestCase cases[] = {
        {"/", "/index.html", "text/html"},
        {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"},
        {"/index", "/index.html", "text/html"},
        {"/docs", "/docs/index.html", "text/html"},
        {"/docs/", "/docs/index.html", "text/html"},
        {"/assets/DesktopApp-BU3ZxSLi.js", "/assets/DesktopApp-BU3ZxSLi.js", "text/javascript"},
        {"/ASSETS/DESKTOPAPP-BU3ZXSLI.JS", "/index.html", "text/html"},
        {"/assets/desktopapp-bu3zxsli.js", "/index.html", "text/html"},
        {"/assets/index-AbCd1234.js", "/assets/index-AbCd1234.js", "text/javascript"},
        {"/assets/index-AbCd1234.css", "/assets/index-AbCd1234.css", "text/css"},
        {"/fonts/OpenSans-Regular.ttf", "/fonts/OpenSans-Regular.ttf", "application/font-sfnt"},
        {"/fonts/OpenSans%2DRegular.ttf", "/fonts/OpenSans-Regular.ttf", "application/font-sfnt"},
        {"/fonts/OpenSans%2dRegular.ttf", "/fonts/OpenSans-Regular.ttf", "application/font-sfnt"},
        {"/icons/logo.png", "/icons/logo.png", "image/png"},
        {"/icons/icon.ico", "/icons/icon.ico", "image/vnd.microsoft.icon"},
        {"/icons/note.svg", "/icons/note.svg", "image/svg+xml"},
        {"/favicon.svg", "/index.html", "image/svg+xml"},
        {"/settings", "/index.html", "text/html"},
        {"/missing.js", "/index.html", "text/html"},
        {"/%FF", "/index.html", "text/html"},
        {"/icons/./logo.png", "/icons/logo.png", "image/png"},
        {"/icons//logo.png/", "/icons/logo.png", "image/png"},
    };
    for (const auto& c : cases) {
        const DocumentResult r = requestDocument(kFixtureDocuments, c.path);
        ASSERT_TRUE(r.answer) << c.path;
        EXPECT_EQ(r.answer->servedKey, c.servedKey) << c.path;
        EXPECT_EQ(r.answer->mediaType, c.mediaType) << c.path;
        // The flag follows the served key and not the media type: "/favicon.svg" is labelled
        // image/svg+xml, yet its body is the host page and isHtml is true.
        EXPECT_EQ(r.answer->isHtml, c.servedKey.ends_with(".html")) << c.path;
        // This equality also relies on the fixture's HTML being valid UTF-8, since invalid bytes
        // in HTML bodies are replaced on the way out.
        EXPECT_EQ(r.answer->body, fetchDocument(kFixtureDocuments, c.servedKey).value()) << c.path;
        EXPECT_TRUE(r.error.empty());
    }
}

TEST(RequestDocument, ServesTheFixtureFilesUnchanged) {
    // Reading the folder at run time ties the linked table to the files on disk: a fixture edited
    // without regenerating the table fails here.
    for (const auto& d : embed::readFolder(LYROVA_FIXTURE_DIST)) {
        const DocumentResult r = requestDocument(kFixtureDocuments, d.key);
        ASSERT_TRUE(r.answer) << d.key;
        EXPECT_EQ(r.answer->servedKey, d.key);
        EXPECT_EQ(r.answer->body, d.bytes) << d.key;
    }
}

// For an .svg path the extension decides the media type even though the bytes are HTML. A missing
// .js differs: there the HTML signature wins and the answer is text/html.
TEST(RequestDocument, MissingVectorIconGetsHostPageBytes) {
    const DocumentResult r = requestDocument(kFixtureDocuments, "/favicon.svg");
    ASSERT_TRUE(r.answer);
    EXPECT_EQ(r.answer->body, hostPage());
    EXPECT_EQ(r.answer->mediaType, "image/svg+xml");
}

TEST(RequestDocument, FailsWithoutHostPage) {
    // Without "/index.html" the last fallback is gone, so unknown paths must end in an error.
    const BuiltTable built = embed::buildTable({{"/app.js", "let a = 1;"}});
    // The error shows the decoded path with its outer slashes removed: "/a%20b" reads "a b". A
    // decoded byte that is not UTF-8 becomes U+FFFD (ef bf bd), and an incomplete escape such as
    // "50%" stays as typed.
    const struct {
        std::string path, error;
    } cases[] = {
        {"/index.html", "asset not found: index.html"},
        {"/", "asset not found: index.html"},
        {"/nothing/here/", "asset not found: nothing/here"},
        {"/a%20b", "asset not found: a b"},
        {"/%FF", "asset not found: \xef\xbf\xbd"},
        {"/50%", "asset not found: 50%"},
    };
    for (const auto& c : cases) {
        const DocumentResult r = requestDocument(built.table, c.path);
        EXPECT_FALSE(r.answer) << c.path;
        EXPECT_EQ(r.error, c.error);
    }
    ASSERT_TRUE(requestDocument(built.table, "/app.js").answer);
    EXPECT_EQ(requestDocument(built.table, "/app.js").answer->mediaType, "text/javascript");
}

TEST(RequestDocument, CorruptEntryCountsAsMissing) {
    const std::string page = "<!DOCTYPE html><p>host</p>";
    const std::string good = embed::compressDocument("console.log(1);");
    // The third field marks bytes that are already compressed, which lets a test store a damaged
    // stream. One byte missing and one byte too many both count as damage, so decoding must reach
    // the stream's end exactly where the input ends.
    const BuiltTable built = embed::buildTable({
        {"/index.html", page},
        {"/broken.js", "\xff\xff\xff\xff not a brotli stream", true},
        {"/truncated.js", good.substr(0, good.size() - 1), true},
        {"/trailing.js", good + "x", true},
        {"/good.js", good, true},
    });
    for (std::string_view key : {"/broken.js", "/truncated.js", "/trailing.js"}) {
        EXPECT_EQ(fetchDocument(built.table, key), std::nullopt) << key;
        const DocumentResult r = requestDocument(built.table, key);
        ASSERT_TRUE(r.answer);
        EXPECT_EQ(r.answer->servedKey, "/index.html");
        EXPECT_EQ(r.answer->body, page);
        // The type describes the page actually sent: its doctype is recognised before the .js
        // extension is considered.
        EXPECT_EQ(r.answer->mediaType, "text/html");
    }
    EXPECT_EQ(fetchDocument(built.table, "/good.js"), "console.log(1);");
}

TEST(RequestDocument, HtmlBodiesBecomeValidUtf8) {
    // Covers each kind of bad sequence: a lone ff gives one replacement, the cut-off e2 82 gives
    // one for both bytes, and the surrogate ed a0 80 gives three, one per byte. Valid two-byte and
    // four-byte characters pass through.
    const BuiltTable built = embed::buildTable({
        {"/index.html", "<html>caf\xc3\xa9 \xff \xe2\x82 \xed\xa0\x80 \xf0\x9f\x8e\xb5</html>"},
        {"/raw.bin", "\xff\xfe\xfd"},
    });
    const DocumentResult page = requestDocument(built.table, "/");
    ASSERT_TRUE(page.answer);
    EXPECT_TRUE(page.answer->isHtml);
    EXPECT_EQ(page.answer->body,
              "<html>caf\xc3\xa9 \xef\xbf\xbd \xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd \xf0\x9f\x8e\xb5</html>");
    const DocumentResult raw = requestDocument(built.table, "/raw.bin");
    ASSERT_TRUE(raw.answer);
    EXPECT_FALSE(raw.answer->isHtml);
    // Only HTML is repaired; other documents must keep their bytes, or binary files would be
    // damaged.
    EXPECT_EQ(raw.answer->body, "\xff\xfe\xfd");
    EXPECT_EQ(raw.answer->mediaType, "application/octet-stream");
}

TEST(RequestDocument, MediaTypeBySignatureThenExtension) {
    // A known signature beats the extension, except for .svg, which stays SVG even over PNG bytes.
    // HTML tags match in any case after blanks or a byte order mark, but the name must end there,
    // so "<scripts>" is no match. With neither a signature nor a known extension the type is
    // text/html. The s suffix keeps bodies with NUL bytes whole, and the split literal before
    // "ftyp" stops the hex escape from taking in the "f".
    const struct {
        std::string key, body, mediaType;
    } cases[] = {
        {"/a.bin", "\0\1\0\0\0\4"s, "application/font-sfnt"},
        {"/a.bin", "OTTO\0\4"s, "application/font-sfnt"},
        {"/a.bin", "true\0\4"s, "application/font-sfnt"},
        {"/a.bin", "\0\0\1\0\1\0"s, "image/vnd.microsoft.icon"},
        {"/a.bin", "wOFF....", "font/woff"},
        {"/a.bin", "wOF2....", "font/woff2"},
        {"/a.bin", "GIF89a..", "image/gif"},
        {"/a.bin", "\xff\xd8\xff\xe0", "image/jpeg"},
        {"/a.bin", "RIFF\1\0\0\0WEBPVP8 "s, "image/webp"},
        {"/a.bin", "RIFF\1\0\0\0WAVEfmt "s, "audio/wav"},
        {"/a.bin", "OggS\0\2"s, "audio/ogg"},
        {"/a.bin", "ID3\4\0"s, "audio/mpeg"},
        {"/a.bin", "%PDF-1.7", "application/pdf"},
        {"/a.bin", "PK\3\4....", "application/zip"},
        {"/a.bin", "\0\0\0\x18" "ftypmp42"s, "video/mp4"},
        {"/a.js", "  \n<!DOCTYPE HTML>", "text/html"},
        {"/a.js", "\xef\xbb\xbf<html lang=en>", "text/html"},
        {"/a.js", "<Script>x()</script>", "text/html"},
        {"/a.js", "<?xml version=\"1.0\"?>", "text/xml"},
        {"/a.css", "<scripts>", "text/css"},
        {"/a.txt", "\xef\xbb\xbfplain", "text/plain"},
        {"/a.json", "\xef\xbb\xbf{}", "application/json"},
        {"/a.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml"},
        {"/a.svg", "\x89PNG\r\n\x1a\n", "image/svg+xml"},
        {"/a.mjs", "export {}", "text/javascript"},
        {"/a.less", "a{}", "text/css"},
        {"/a.sass", "a{}", "text/css"},
        {"/a.styl", "a{}", "text/css"},
        {"/a.csv", "a,b", "text/csv"},
        {"/a.jsonld", "{}", "application/ld+json"},
        {"/a.mp4", "....", "video/mp4"},
        {"/a.rtf", "....", "application/rtf"},
        {"/a.ico", "....", "image/vnd.microsoft.icon"},
        {"/a.html", "hello", "text/html"},
        {"/a.wasm", "\0asm"s, "text/html"},
        {"/noext", "hello", "text/html"},
    };
    for (const auto& c : cases) {
        // A table of one document per case, so no fallback can supply the type.
        const BuiltTable built = embed::buildTable({{c.key, c.body}});
        const DocumentResult r = requestDocument(built.table, c.key);
        ASSERT_TRUE(r.answer) << c.key;
        EXPECT_EQ(r.answer->mediaType, c.mediaType) << c.key << " " << c.body;
    }
}

TEST(DocumentSecurityPolicy, LocksThePageToItsOrigin) {
    const std::string policy = documentSecurityPolicy();
    // Scripts only from the origin; WebAssembly may compile (the transposition engine), nothing else is evaluated.
    EXPECT_TRUE(policy.starts_with("default-src 'self'; script-src 'self' 'wasm-unsafe-eval';"));
    // The opening quote matters: the permitted 'wasm-unsafe-eval' has a hyphen before
    // "unsafe-eval", so it does not match this search.
    EXPECT_EQ(policy.find("'unsafe-eval'"), std::string_view::npos);
    EXPECT_NE(policy.find("object-src 'none'"), std::string_view::npos);
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string_view::npos);
    // The transposed player fetches the song's in-memory address to decode it; no blob workers.
    EXPECT_NE(policy.find("connect-src 'self' blob: data:"), std::string_view::npos);
    // The semicolon is part of the check, as it shows that no further source follows 'self'.
    EXPECT_NE(policy.find("worker-src 'self';"), std::string_view::npos);
    // The window's song server is reached by the decks and by the engine's reads, and only it.
    const std::string window = documentSecurityPolicy("http://127.0.0.1:4321");
    EXPECT_NE(window.find("media-src 'self' blob: data: http://127.0.0.1:4321;"), std::string::npos) << window;
    EXPECT_NE(window.find("connect-src 'self' blob: data: http://127.0.0.1:4321;"), std::string::npos) << window;
    // Without an argument the policy must not name any local server.
    EXPECT_EQ(policy.find("127.0.0.1"), std::string::npos);
}

TEST(EmbedDocs, ReadsTheFixtureFolder) {
    const auto docs = embed::readFolder(LYROVA_FIXTURE_DIST);
    std::vector<std::string> keys;
    for (const auto& d : docs) keys.push_back(d.key);
    // Order counts in this comparison. Keys come sorted by byte value, so "DesktopApp" precedes
    // "index" because capitals sort before small letters.
    const std::vector<std::string> expected = {
        "/assets/DesktopApp-BU3ZxSLi.js", "/assets/index-AbCd1234.css", "/assets/index-AbCd1234.js",
        "/docs/index.html",              "/fonts/OpenSans-Regular.ttf", "/icons/icon.ico",
        "/icons/logo.png",               "/icons/note.svg",             "/index.html",
    };
    EXPECT_EQ(keys, expected);
}

TEST(EmbedDocs, RoundTripsLargeAndEmptyDocuments) {
    std::string big;
    // Repetitive lines that compress well; the multiplier only varies the numbers, 919 for i = 1
    // and 838 for i = 2.
    for (int i = 0; big.size() < 100000; ++i) big += "line " + std::to_string(i * 7919 % 1000) + ";\n";
    std::string noise;
    // Fixed pseudo-random bytes that hardly compress, the same on every run. The unsigned product
    // wraps by design, and the shift takes higher bits because the lowest ones repeat quickly.
    for (std::uint32_t x = 1; noise.size() < 20000;) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    BuiltTable built = embed::buildTable({{"/big.js", big}, {"/empty.txt", ""}, {"/noise.bin", noise}});
    EXPECT_EQ(fetchDocument(built.table, "/big.js"), big);
    EXPECT_EQ(fetchDocument(built.table, "/empty.txt"), "");
    EXPECT_EQ(fetchDocument(built.table, "/noise.bin"), noise);
    // Counts the sizes before compression; the empty document adds nothing.
    EXPECT_EQ(built.servedBytes, big.size() + noise.size());
    // The entry's size is the stored, compressed length, not the length served.
    EXPECT_LT(built.table.lookup("/big.js")->size, big.size() / 4);

    // The table refers to its entries by pointer, so a move must keep the storage behind them
    // valid.
    BuiltTable moved = std::move(built);
    EXPECT_EQ(fetchDocument(moved.table, "/big.js"), big);
}

TEST(EmbedDocs, RejectsDuplicateKeysAndBadFolders) {
    EXPECT_THROW(embed::buildTable({{"/a", "1"}, {"/a", "2"}}), std::runtime_error);
    EXPECT_THROW(embed::readFolder(fs::path(LYROVA_FIXTURE_DIST) / "no-such-folder"), std::runtime_error);
    // mkdtemp overwrites the six X's in place, hence a writable string that is turned into a path
    // only afterwards.
    std::string pattern = (fs::temp_directory_path() / "lyrova-empty-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path empty = pattern;
    // A folder that holds only another empty folder still has no documents and must be refused.
    fs::create_directories(empty / "sub");
    EXPECT_THROW(embed::readFolder(empty), std::runtime_error);
    fs::remove_all(empty);
}

TEST(EmbedDocs, OutputIsReproducible) {
    const std::string a = embed::emitSource(embed::buildTable(embed::readFolder(LYROVA_FIXTURE_DIST)), "kSample");
    const std::string b = embed::emitSource(embed::buildTable(embed::readFolder(LYROVA_FIXTURE_DIST)), "kSample");
    EXPECT_EQ(a, b);
    // The source folder's path must not leak into the output, or it would differ from one checkout
    // to the next.
    EXPECT_EQ(a.find(LYROVA_FIXTURE_DIST), std::string::npos);
    EXPECT_NE(a.find("const DocumentTable kSample{"), std::string::npos);
    // An equal seed shows that a fresh build repeats the search that produced the linked table.
    EXPECT_EQ(embed::buildTable(embed::readFolder(LYROVA_FIXTURE_DIST)).table.seed, kFixtureDocuments.seed);
    // The name is pasted into C++ source, so one that is not an identifier is rejected.
    EXPECT_THROW(embed::emitSource(embed::buildTable({{"/a", "1"}}), "not a name"), std::runtime_error);
}

}  // namespace
}  // namespace lyrova::docs
