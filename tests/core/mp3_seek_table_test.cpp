// A VBR MP3 without a seek table is served with one in front of its first frame.
#include "core/mp3_seek_table.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/media_files.hpp"
#include "host_test_support.hpp"

using namespace lyrova;
using lyrova::testing::writeFileBytes;

namespace {

// MPEG-1 layer III, 44.1 kHz joint stereo, no checksum; the bitrate index picks the length.
std::string frame(int bitrateIndex, unsigned char fill = 0x55, unsigned char versionAndLayer = 0xFB) {
    // Kilobits per second by layer III bitrate index. Only 1 to 14 may be passed: index 0 yields
    // an empty string with no room for the four header bytes, and 15 lies past the end of the
    // array.
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    // The division drops the fraction, as in a frame without padding: index 5 (64 kb/s) gives 208
    // bytes, index 9 (128 kb/s) 417 and index 11 (192 kb/s) 626.
    std::string f(static_cast<std::size_t>(144 * kbps[bitrateIndex] * 1000 / 44100), static_cast<char>(fill));
    f[0] = static_cast<char>(0xFF);
    f[1] = static_cast<char>(versionAndLayer);
    // The low bits stay zero, which means 44.1 kHz and no padding; the length above holds only for
    // that.
    f[2] = static_cast<char>(bitrateIndex << 4);
    f[3] = static_cast<char>(0x44);
    return f;
}

std::string frames(const std::vector<int>& bitrates) {
    std::string s;
    for (int b : bitrates) s += frame(b);
    return s;
}

std::vector<int> varying(int n) {
    std::vector<int> b;
    for (int i = 0; i < n; ++i) b.push_back(i < n / 2 ? 5 : 11);  // quiet half, loud half
    return b;
}

std::string id3(std::size_t bodyLength) {
    std::string tag = "ID3\x03";
    // Appended one at a time, because a string made from a literal ends at its first zero byte.
    tag += '\0';
    tag += '\0';
    // The length goes out in four groups of seven bits, highest first, and leaves out the ten
    // header bytes: 300 is 2 * 128 + 44, so 0, 0, 2, 44, and the whole tag takes 310 bytes.
    for (int shift : {21, 14, 7, 0}) tag += static_cast<char>((bodyLength >> shift) & 0x7F);
    return tag + std::string(bodyLength, 'T');
}

std::optional<Mp3SeekFrame> seekFrameOf(const std::string& file) {
    return mp3SeekFrameFor(
        [&](std::uint64_t offset, char* into, std::size_t n) {
            // Must come before the subtraction below, which would wrap around for an offset past
            // the end.
            if (offset >= file.size()) return std::size_t{0};
            // A read that crosses the end is cut short, and the count returned tells the caller
            // so.
            std::size_t got = std::min(n, file.size() - static_cast<std::size_t>(offset));
            std::memcpy(into, file.data() + offset, got);
            return got;
        },
        file.size());
}

std::uint32_t bigEndian(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    // Without the cast a byte from 0x80 up could be sign-extended and set all the higher bits of
    // the sum.
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

TEST(Mp3SeekTable, ATableOfTheSongsOwnFrames) {
    const std::string tag = id3(300);
    const std::string audio = frames(varying(400));
    // Junk between frames, and a tag at the end: counted as bytes, never as frames.
    const std::string junk(37, '\x11');
    const std::size_t quiet = frame(5).size(), loud = frame(11).size();
    // The junk sits exactly where the bitrate changes, after 200 quiet frames; the closing "TAG"
    // block is 128 bytes long.
    const std::string file = tag + audio.substr(0, 200 * quiet) + junk + audio.substr(200 * quiet) + "TAG" + std::string(125, 'x');
    auto f = seekFrameOf(file);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->at, tag.size()) << "after the tag, in front of the first frame";
    const std::string& b = f->bytes;
    // Four header bytes and 32 of side information come first, then marker, flags, frame count and
    // byte count at four bytes each and 100 table entries. It is an ASSERT because the reads below
    // reach byte 151.
    ASSERT_GE(b.size(), 36u + 116u);
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 0xFB);
    EXPECT_EQ(static_cast<unsigned char>(b[3]), 0x44) << "the song's channel mode";
    EXPECT_EQ(static_cast<unsigned char>(b[2]) >> 4, 3) << "48 kb/s: the smallest frame that holds it";
    // 156 bytes, just enough for the 152 needed; 40 kb/s would give only 130.
    EXPECT_EQ(b.size(), 144u * 48 * 1000 / 44100);
    EXPECT_EQ(b.substr(36, 4), "Xing");
    // Bits 1, 2 and 4: frame count, byte count and table are present.
    EXPECT_EQ(bigEndian(b, 40), 7u);
    EXPECT_EQ(bigEndian(b, 44), 400u) << "frames";
    // 156 + 166800 + 37 = 166993. The leading tag and the closing block are left out.
    const std::uint64_t total = b.size() + audio.size() + junk.size();
    EXPECT_EQ(bigEndian(b, 48), total) << "bytes from the table's frame to the last frame's end";
    // Half the frames are 208 bytes and half 626: the first half of the song is a quarter of its bytes.
    std::vector<int> toc;
    // Entry k is the place in 256ths of the total bytes where k percent of the playing time has
    // passed.
    for (int k = 0; k < 100; ++k) toc.push_back(static_cast<unsigned char>(b[52 + static_cast<std::size_t>(k)]));
    EXPECT_EQ(toc[0], static_cast<int>(b.size() * 256 / total));
    // 41793 * 256 / 166993 gives 64, and entry 75 below, 100 loud frames further on, gives 160.
    EXPECT_EQ(toc[50], static_cast<int>((b.size() + 200 * quiet + junk.size()) * 256 / total));
    EXPECT_EQ(toc[75], static_cast<int>((b.size() + 200 * quiet + junk.size() + 100 * loud) * 256 / total));
    for (int k = 1; k < 100; ++k) EXPECT_LE(toc[k - 1], toc[k]) << k;
    EXPECT_TRUE(std::all_of(b.begin() + 152, b.end(), [](char c) { return c == 0; })) << "silence after the table";
}

TEST(Mp3SeekTable, NoneWhereThePlayerFindsItsPlaceAlready) {
    // Zero fill keeps the side information blank, so the marker written at byte 36 is what sets
    // this frame apart.
    std::string withXing = frame(9, 0);
    std::memcpy(withXing.data() + 36, "Xing", 4);
    std::string withInfo = frame(9, 0);
    std::memcpy(withInfo.data() + 36, "Info", 4);
    std::string withVbri = frame(9, 0);
    std::memcpy(withVbri.data() + 36, "VBRI", 4);
    std::string layer2;
    for (int b : varying(40)) layer2 += frame(b, 0x55, 0xFD);
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"one bitrate throughout", frames(std::vector<int>(50, 9))},
        {"a Xing table", withXing + frames(varying(50))},
        {"an Info table", withInfo + frames(varying(50))},
        {"a VBRI table", withVbri + frames(varying(50))},
        {"not MPEG audio", std::string(5000, '\x42')},
        {"a WAV file", "RIFF\x24\x10\0\0WAVEfmt " + std::string(4000, '\0')},
        {"one frame", frame(9)},
        {"layer II frames", layer2},
        {"empty", ""},
        {"a tag and nothing else", id3(100)},
        // Frames of another kind after the first half: a table of the first half alone would be wrong.
        {"frames of two sample rates", frames(varying(40)) + [] {
             std::string rest = frames(varying(40));
             // Steps from header to header by the length its bitrate index implies. Setting 0x04
             // changes the sample rate bits to 48 kHz but leaves the high nibble alone, so the
             // step is still right after the change.
             for (std::size_t at = 0; at < rest.size(); at += (static_cast<unsigned char>(rest[at + 2]) >> 4) == 5 ? 208 : 626)
                 rest[at + 2] = static_cast<char>(rest[at + 2] | 0x04);
             return rest;
         }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(seekFrameOf(c.file).has_value()) << c.what;
}

TEST(Mp3SeekTable, MediaServerServesTheFrameInFrontOfTheFirstFrame) {
    lyrova::testing::TempDir dir;
    const std::string tag = id3(50);
    const std::string audio = frames(varying(60));
    writeFileBytes(dir / "bare.mp3", tag + audio);
    MediaFiles media;
    std::string address = media.open(dir / "bare.mp3");
    auto seek = seekFrameOf(tag + audio);
    ASSERT_TRUE(seek.has_value());
    // The expected file is 60 bytes of tag, 156 of table and 25020 of audio; the ranges below are
    // cut from it.
    const std::string served = tag + seek->bytes + audio;
    auto get = [&](const std::string& range) {
        http::HttpRequest req;
        req.method = "GET";
        req.target = address;
        if (!range.empty()) req.headers["range"] = range;
        http::HttpResponse r = media.answer(req);
        std::string body;
        // The body arrives in pieces, and returning true asks for the next one.
        if (r.stream) r.stream([&](std::string_view bytes) { body += bytes; return true; }, [] { return false; });
        std::string contentRange;
        for (const auto& [name, value] : r.headers)
            if (name == "Content-Range") contentRange = value;
        return std::make_pair(body, contentRange);
    };
    EXPECT_EQ(get("").first, served);
    const std::size_t frameAt = tag.size(), frameEnd = tag.size() + seek->bytes.size();
    struct Case {
        // In turn: inside the tag, over the start of the inserted frame, within it, over its end,
        // the audio alone, the whole file, and exactly the inserted frame.
        std::size_t from, to;
    } ranges[] = {{0, 9}, {frameAt - 5, frameAt + 5}, {frameAt + 10, frameAt + 20}, {frameEnd - 3, frameEnd + 400},
                  {frameEnd, served.size() - 1}, {0, served.size() - 1}, {frameAt, frameEnd - 1}};
    for (const auto& c : ranges) {
        auto [body, contentRange] = get("bytes=" + std::to_string(c.from) + "-" + std::to_string(c.to));
        // Both ends of a byte range are inclusive, hence the + 1.
        EXPECT_EQ(body, served.substr(c.from, c.to - c.from + 1)) << c.from << "-" << c.to;
        EXPECT_EQ(contentRange, "bytes " + std::to_string(c.from) + "-" + std::to_string(c.to) + "/" + std::to_string(served.size()));
    }
    // A suffix range counts back from the end of the served length, not of the file on disk.
    EXPECT_EQ(get("bytes=-7").first, served.substr(served.size() - 7));

    // The file changed under its address: it is looked at again.
    const std::string cbr = frames(std::vector<int>(60, 9));
    writeFileBytes(dir / "bare.mp3", cbr);
    // One bitrate throughout needs no table, so the file's own bytes come back.
    EXPECT_EQ(get("").first, cbr);
    // A WAV's bytes are served as they are, whatever they hold.
    writeFileBytes(dir / "song.wav", tag + audio);
    MediaFiles wav;
    http::HttpRequest req;
    req.method = "GET";
    req.target = wav.open(dir / "song.wav");
    // The same bytes as bare.mp3 at first, yet the length has no 156 extra.
    EXPECT_EQ(*wav.answer(req).streamLength, tag.size() + audio.size());
}
