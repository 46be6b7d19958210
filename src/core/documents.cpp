// Serving the embedded documents. Every request decompresses afresh: memory is
// spent only while a request is answered.
#include "core/documents.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace lyrova::docs {
namespace {

using namespace std::literals;

// One size serves both directions: compressed input is fed in slices of at most this many bytes,
// and output is collected in a stack block of the same size.
constexpr std::size_t kBlock = 4096;

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; percentDecode relies on the negative
// value to reject an escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "%" not followed by two hex digits stays as it is.
std::string percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        int hi, lo;
        // Both digits must lie inside the string, so "%4" at the very end is copied as it stands.
        // The short-circuit order matters: lo is read only once hi is known to be valid. "%2F"
        // gives 2 * 16 + 15 = 47, a "/". Output is not scanned again, so "%2541" becomes "%41" and
        // no further.
        if (s[i] == '%' && i + 2 < s.size() && (hi = hexValue(s[i + 1])) >= 0 && (lo = hexValue(s[i + 2])) >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Each maximal invalid subpart becomes one U+FFFD, as browsers decode.
std::string toValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        // These bounds apply to the second byte alone; later bytes use 0x80 to 0xbf. The narrowed
        // ranges shut out overlong forms (after 0xe0 and 0xf0), surrogates (after 0xed) and values
        // above U+10FFFF (after 0xf4).
        unsigned char lo = 0x80, hi = 0xbf;
        if (b < 0x80) len = 1;
        else if (b >= 0xc2 && b <= 0xdf) len = 2;
        else if (b >= 0xe0 && b <= 0xef) len = 3, lo = b == 0xe0 ? 0xa0 : 0x80, hi = b == 0xed ? 0x9f : 0xbf;
        else if (b >= 0xf0 && b <= 0xf4) len = 4, lo = b == 0xf0 ? 0x90 : 0x80, hi = b == 0xf4 ? 0x8f : 0xbf;
        // Counts the bytes of the sequence accepted so far; it stays 0 for a byte that cannot
        // start one, since len is then 0 too.
        std::size_t good = len == 0 ? 0 : 1;
        while (good < len && i + good < s.size()) {
            const auto c = static_cast<unsigned char>(s[i + good]);
            if (c < (good == 1 ? lo : 0x80) || c > (good == 1 ? hi : 0xbf)) break;
            ++good;
        }
        if (len != 0 && good == len) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out += "\xef\xbf\xbd";
            // Skips just the accepted bytes, so the one that broke the sequence is looked at again
            // as a possible start. For e2 82 41, good is 2: one U+FFFD is written and "A"
            // survives. The minimum of 1 keeps the loop moving on a bad first byte.
            i += std::max<std::size_t>(good, 1);
        }
    }
    return out;
}

// A row matches when both parts do. An empty part matches trivially, so most rows test the start
// alone and the "ftyp" row tests offset 4 alone.
struct Signature {
    std::string_view head;    // bytes at offset 0
    std::size_t offset;       // where `more` must follow
    std::string_view more;
    std::string_view type;
};

// The first matching row wins. The sv suffix is needed because some signatures contain zero bytes,
// at which a plain C string would end.
constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n"sv, 0, ""sv, "image/png"sv},
    {"\0\0\1\0"sv, 0, ""sv, "image/vnd.microsoft.icon"sv},
    {"GIF87a"sv, 0, ""sv, "image/gif"sv},
    {"GIF89a"sv, 0, ""sv, "image/gif"sv},
    {"\xff\xd8\xff"sv, 0, ""sv, "image/jpeg"sv},
    {"RIFF"sv, 8, "WEBP"sv, "image/webp"sv},
    {"\0\1\0\0"sv, 0, ""sv, "application/font-sfnt"sv},
    {"OTTO"sv, 0, ""sv, "application/font-sfnt"sv},
    {"true"sv, 0, ""sv, "application/font-sfnt"sv},
    {"wOFF"sv, 0, ""sv, "font/woff"sv},
    {"wOF2"sv, 0, ""sv, "font/woff2"sv},
    {"%PDF-"sv, 0, ""sv, "application/pdf"sv},
    {"PK\3\4"sv, 0, ""sv, "application/zip"sv},
    {"\x1f\x8b\x08"sv, 0, ""sv, "application/gzip"sv},
    {"Rar!\x1a\x07"sv, 0, ""sv, "application/vnd.rar"sv},
    {"7z\xbc\xaf\x27\x1c"sv, 0, ""sv, "application/x-7z-compressed"sv},
    {"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv, 0, ""sv, "application/msword"sv},
    {"{\\rtf"sv, 0, ""sv, "application/rtf"sv},
    {"OggS"sv, 0, ""sv, "audio/ogg"sv},
    {"RIFF"sv, 8, "WAVE"sv, "audio/wav"sv},
    {"ID3"sv, 0, ""sv, "audio/mpeg"sv},
    {"fLaC"sv, 0, ""sv, "audio/flac"sv},
    {""sv, 4, "ftyp"sv, "video/mp4"sv},
    {"\x1a\x45\xdf\xa3"sv, 0, ""sv, "video/webm"sv},
};

// Openings that make a text an HTML document when followed by a space or ">".
constexpr std::string_view kHtmlOpenings[] = {
    "<!doctype html", "<html", "<head", "<script", "<iframe", "<h1", "<div", "<font", "<table",
    "<a", "<style", "<title", "<b", "<body", "<br", "<p", "<!--",
};

// Only `s` is folded to lower case, and only for ASCII letters; `prefix` must already be lower
// case or its capitals can never match.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Empty when the body shows no known signature.
std::string_view sniff(std::string_view body) {
    for (const Signature& s : kSignatures) {
        // The length test must come before the second substr, which throws when its start lies
        // past the end. A "RIFF" row needs 8 + 4 = 12 bytes.
        if (body.substr(0, s.head.size()) == s.head && body.size() >= s.offset + s.more.size() &&
            body.substr(s.offset, s.more.size()) == s.more)
            return s.type;
    }
    const bool bom = body.starts_with("\xef\xbb\xbf"sv);
    std::string_view text = body.substr(bom ? 3 : 0);
    // For a text of nothing but white space the search yields npos; the minimum turns that into
    // the full length, leaving an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\f\r"), text.size()));
    for (std::string_view opening : kHtmlOpenings) {
        // The following character is required so that short openings do not match longer names:
        // "<article>" begins with "<a", but the next character is "r". A text that ends right
        // after the opening does not count either.
        if (startsWithNoCase(text, opening) && text.size() > opening.size() &&
            (text[opening.size()] == ' ' || text[opening.size()] == '>'))
            return "text/html";
    }
    if (text.starts_with("<?xml"sv)) return "text/xml";
    if (bom || body.starts_with("\xfe\xff"sv) || body.starts_with("\xff\xfe"sv)) return "text/plain";
    return {};
}

std::string_view typeByExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A path without a dot is compared whole, so "css" counts as a style sheet. The comparison is
    // case-sensitive.
    const std::string_view ext = dot == std::string_view::npos ? path : path.substr(dot + 1);
    static constexpr std::pair<std::string_view, std::string_view> kTable[] = {
        {"css", "text/css"},
        {"less", "text/css"},
        {"sass", "text/css"},
        {"styl", "text/css"},
        {"csv", "text/csv"},
        {"html", "text/html"},
        {"ico", "image/vnd.microsoft.icon"},
        {"js", "text/javascript"},
        {"mjs", "text/javascript"},
        {"json", "application/json"},
        {"jsonld", "application/ld+json"},
        {"mp4", "video/mp4"},
        {"rtf", "application/rtf"},
        {"svg", "image/svg+xml"},
        {"txt", "text/plain"},
        {"bin", "application/octet-stream"},
    };
    for (const auto& [e, type] : kTable)
        if (e == ext) return type;
    // Unlisted extensions and extensionless page paths alike end up as HTML.
    return "text/html";
}

std::string_view mediaType(std::string_view body, std::string_view path) {
    // An SVG is not sniffed, because one that opens with an XML declaration would come out as
    // text/xml.
    if (!endsWith(path, ".svg")) {
        const std::string_view found = sniff(body);
        // "text/plain" from a byte order mark says too little, so the extension decides then, as
        // it does when nothing was recognised.
        if (!found.empty() && found != "text/plain") return found;
    }
    return typeByExtension(path);
}

}  // namespace

std::string makeKey(std::string_view path) {
    std::string key;
    std::size_t i = 0;
    // The bound is inclusive so that an empty path also passes through once; the search result is
    // capped at the size, and i = end + 1 then ends the loop. "a\.//b" becomes "/a/b", while ".."
    // is kept as an ordinary component.
    while (i <= path.size()) {
        const std::size_t end = std::min(path.find_first_of("/\\", i), path.size());
        const std::string_view part = path.substr(i, end - i);
        if (!part.empty() && part != ".") {
            key += '/';
            key += part;
        }
        i = end + 1;
    }
    return key.empty() ? "/" : key;
}

std::optional<std::string> fetchDocument(const DocumentTable& table, std::string_view key) {
    const DocumentEntry* entry = table.lookup(key);
    if (!entry) return std::nullopt;

    // The deleter frees the decoder on each of the returns below.
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!state) return std::nullopt;

    std::string out;
    // This is the compressed size, just a starting capacity; the string grows beyond it as needed.
    out.reserve(entry->size);
    unsigned char block[kBlock];
    std::size_t read = 0, availableIn = 0;
    const std::uint8_t* nextIn = entry->data;
    for (;;) {
        // Refill only after the decoder has used up its slice, since it advances nextIn and
        // availableIn itself and unread bytes would be lost.
        if (availableIn == 0 && read < entry->size) {
            nextIn = entry->data + read;
            availableIn = std::min(kBlock, entry->size - read);
            read += availableIn;
        }
        std::size_t availableOut = kBlock;
        std::uint8_t* nextOut = block;
        const BrotliDecoderResult r =
            BrotliDecoderDecompressStream(state.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        // Output is taken before the result is examined, because the call that reports success may
        // also have written the last bytes. When the decoder needs more output room, the loop
        // simply comes round with an empty block.
        out.append(reinterpret_cast<const char*>(block), kBlock - availableOut);
        if (r == BROTLI_DECODER_RESULT_ERROR) return std::nullopt;
        if (r == BROTLI_DECODER_RESULT_SUCCESS) {
            // Bytes after the end of the stream: not the one complete stream an entry must be.
            if (availableIn != 0 || read != entry->size) return std::nullopt;
            return out;
        }
        if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT && read == entry->size) return std::nullopt;  // truncated
    }
}

DocumentResult requestDocument(const DocumentTable& table, std::string_view requestPath) {
    // One trailing slash is removed before decoding, so an encoded one at the end is kept. "/"
    // becomes empty and turns into index.html.
    if (endsWith(requestPath, "/")) requestPath.remove_suffix(1);
    std::string path = toValidUtf8(percentDecode(requestPath));
    if (path.empty()) path = "index.html";
    else if (path.front() == '/') path.erase(0, 1);

    // For "/songs" the keys tried are /songs, /songs.html, /songs/index.html and /index.html. The
    // last lets page paths without a document of their own reach the start page, so the error
    // below needs that one to fail as well. A corrupt entry is passed over like a missing one.
    for (const std::string& candidate : {path, path + ".html", path + "/index.html", std::string("index.html")}) {
        std::string key = makeKey(candidate);
        std::optional<std::string> body = fetchDocument(table, key);
        if (!body) continue;
        DocumentAnswer answer;
        // Must run before the body is moved from below. The extension considered is that of the
        // requested path, not of the candidate that answered.
        answer.mediaType = mediaType(*body, path);
        answer.isHtml = endsWith(key, ".html");
        answer.body = answer.isHtml ? toValidUtf8(*body) : std::move(*body);
        answer.servedKey = std::move(key);
        return {std::move(answer), {}};
    }
    return {std::nullopt, "asset not found: " + path};
}

std::string documentSecurityPolicy(std::string_view mediaOrigin) {
    // 'wasm-unsafe-eval': the transposition engine compiles its WebAssembly in the audio worklet.
    // The songs' server is reached by the decks and by the transposition engine's reads.
    std::string media = mediaOrigin.empty() ? std::string() : " " + std::string(mediaOrigin);
    return "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
           "img-src 'self' blob: data:; media-src 'self' blob: data:" + media + "; connect-src 'self' blob: data:" + media + "; worker-src 'self'; "
           "object-src 'none'; base-uri 'self'; form-action 'none'; frame-ancestors 'none'";
}

}  // namespace lyrova::docs
