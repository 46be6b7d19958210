#include "core/mp3_seek_table.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace lyrova {

namespace {

// Frames are read one after another: a window over the file keeps that to a read a megabyte.
class Window {
public:
    Window(const ByteReader& read, std::uint64_t size) : read_(read), size_(size) {}
    // The bytes [offset, offset + n), or null when the file ends before.
    const unsigned char* at(std::uint64_t offset, std::size_t n) {
        if (offset + n > size_) return nullptr;
        if (offset < start_ || offset + n > start_ + buffer_.size()) {
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(std::max<std::size_t>(kBlock, n), size_ - offset));
            buffer_.resize(want);
            std::size_t got = read_(offset, buffer_.data(), want);
            buffer_.resize(got);
            start_ = offset;
            if (got < n) return nullptr;
        }
        return reinterpret_cast<const unsigned char*>(buffer_.data()) + (offset - start_);
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;
    const ByteReader& read_;
    std::uint64_t size_;
    std::uint64_t start_ = 0;
    std::string buffer_;
};

constexpr std::array<int, 15> kBitratesV1{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<int, 15> kBitratesV2{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

struct Header {
    int version = 0;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int rateIndex = 0, bitrateIndex = 0;
    bool mono = false, crc = false;
    int sampleRate = 0;
    std::uint32_t size = 0;
    unsigned char b1 = 0, b2 = 0, b3 = 0;
    bool sameKind(const Header& o) const { return version == o.version && rateIndex == o.rateIndex; }
};

std::uint32_t frameSize(int version, int bitrateIndex, int sampleRate, int padding) {
    int kbps = (version == 3 ? kBitratesV1 : kBitratesV2)[static_cast<std::size_t>(bitrateIndex)];
    return static_cast<std::uint32_t>((version == 3 ? 144 : 72) * kbps * 1000 / sampleRate + padding);
}

// Layer III only: the table is a layer III frame's.
std::optional<Header> headerOf(const unsigned char* b) {
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return std::nullopt;
    Header h;
    h.version = (b[1] >> 3) & 3;
    int layer = (b[1] >> 1) & 3;
    h.bitrateIndex = b[2] >> 4;
    h.rateIndex = (b[2] >> 2) & 3;
    if (h.version == 1 || layer != 1 || h.bitrateIndex == 0 || h.bitrateIndex == 15 || h.rateIndex == 3 || (b[3] & 3) == 2)
        return std::nullopt;
    static constexpr int rates[3] = {44100, 48000, 32000};
    h.sampleRate = rates[h.rateIndex] >> (h.version == 3 ? 0 : h.version == 2 ? 1 : 2);
    h.mono = (b[3] >> 6) == 3;
    h.crc = (b[1] & 1) == 0;
    h.size = frameSize(h.version, h.bitrateIndex, h.sampleRate, (b[2] >> 1) & 1);
    h.b1 = b[1];
    h.b2 = b[2];
    h.b3 = b[3];
    return h;
}

std::size_t sideInfoSize(const Header& h) { return h.version == 3 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17); }

std::optional<Header> headerAt(Window& w, std::uint64_t at) {
    const unsigned char* b = w.at(at, 4);
    return b ? headerOf(b) : std::nullopt;
}

// A frame whose next frame follows where its length says, of its kind: a lone sync pattern in
// tag or audio bytes seldom passes that.
std::optional<Header> frameAt(Window& w, std::uint64_t at, std::uint64_t size, const Header* kind) {
    auto h = headerAt(w, at);
    if (!h || (kind && !h->sameKind(*kind))) return std::nullopt;
    if (at + h->size >= size) return h;
    auto next = headerAt(w, at + h->size);
    if (next && next->sameKind(*h)) return h;
    return std::nullopt;
}

std::optional<std::uint64_t> syncFrom(Window& w, std::uint64_t from, std::uint64_t until, std::uint64_t size, const Header* kind) {
    for (std::uint64_t at = from; at + 4 <= until; ++at)
        if (frameAt(w, at, size, kind)) return at;
    return std::nullopt;
}

// Past every ID3v2 tag at the start (a tag may follow a tag).
std::uint64_t afterTags(Window& w) {
    std::uint64_t at = 0;
    while (const unsigned char* b = w.at(at, 10)) {
        if (std::memcmp(b, "ID3", 3) != 0 || ((b[6] | b[7] | b[8] | b[9]) & 0x80)) break;
        std::uint64_t length = (std::uint64_t{b[6]} << 21) | (std::uint64_t{b[7]} << 14) | (std::uint64_t{b[8]} << 7) | b[9];
        at += 10 + length + ((b[5] & 0x10) ? 10 : 0);
    }
    return at;
}

bool hasTable(Window& w, std::uint64_t at, const Header& h) {
    const unsigned char* b = w.at(at, h.size);
    if (!b) return false;
    std::size_t xing = 4 + (h.crc ? 2 : 0) + sideInfoSize(h);
    if (xing + 4 <= h.size && (std::memcmp(b + xing, "Xing", 4) == 0 || std::memcmp(b + xing, "Info", 4) == 0)) return true;
    return 36 + 4 <= h.size && std::memcmp(b + 36, "VBRI", 4) == 0;
}

void putBigEndian(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

}  // namespace

std::optional<Mp3SeekFrame> mp3SeekFrameFor(const ByteReader& read, std::uint64_t size) {
    Window w(read, size);
    constexpr std::uint64_t kFirstFrameWithin = 64 * 1024;
    std::uint64_t start = afterTags(w);
    auto first = syncFrom(w, start, std::min(size, start + kFirstFrameWithin), size, nullptr);
    if (!first) return std::nullopt;
    const Header kind = *headerAt(w, *first);
    if (hasTable(w, *first, kind)) return std::nullopt;

    std::vector<std::uint64_t> frames;
    std::uint64_t framed = 0;
    bool oneBitrate = true;
    std::uint64_t at = *first, end = *first;
    while (true) {
        auto h = headerAt(w, at);
        if (!h || !h->sameKind(kind)) {
            // Junk between frames: the walk goes on at the next frame; none left ends it (a tag at the end).
            auto next = syncFrom(w, at + 1, size, size, &kind);
            if (!next) break;
            at = *next;
            continue;
        }
        if (at + h->size > size) break;
        frames.push_back(at);
        framed += h->size;
        oneBitrate = oneBitrate && h->bitrateIndex == kind.bitrateIndex;
        at += h->size;
        end = at;
    }
    // A table of part of the song would send a player to wrong places in the rest: where frames
    // of another kind or long junk hold more than a tag's worth of the file, nothing is added.
    if (frames.size() < 2 || oneBitrate || framed < (size - *first) * 9 / 10) return std::nullopt;

    // The smallest frame of the song's kind that holds the table after its side information.
    const std::size_t tableAt = 4 + sideInfoSize(kind), tableSize = 4 + 4 + 4 + 4 + 100;
    int bitrateIndex = 1;
    while (bitrateIndex < 14 && frameSize(kind.version, bitrateIndex, kind.sampleRate, 0) < tableAt + tableSize) ++bitrateIndex;
    const std::uint32_t length = frameSize(kind.version, bitrateIndex, kind.sampleRate, 0);

    Mp3SeekFrame out;
    out.at = *first;
    out.bytes.assign(length, '\0');
    out.bytes[0] = static_cast<char>(0xFF);
    out.bytes[1] = static_cast<char>(kind.b1 | 1);  // no checksum
    out.bytes[2] = static_cast<char>((bitrateIndex << 4) | (kind.rateIndex << 2) | (kind.b2 & 1));
    out.bytes[3] = static_cast<char>(kind.b3);
    // The table counts the bytes from this frame on; each entry is where a hundredth of the
    // song's frames begins, in 256ths of them.
    const std::uint64_t total = length + (end - *first);
    std::memcpy(out.bytes.data() + tableAt, "Xing", 4);
    putBigEndian(out.bytes, tableAt + 4, 0x7);  // frames, bytes, table
    putBigEndian(out.bytes, tableAt + 8, static_cast<std::uint32_t>(frames.size()));
    putBigEndian(out.bytes, tableAt + 12, static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu)));
    for (std::size_t k = 0; k < 100; ++k) {
        std::uint64_t offset = length + (frames[k * frames.size() / 100] - *first);
        out.bytes[tableAt + 16 + k] = static_cast<char>(std::min<std::uint64_t>(255, offset * 256 / total));
    }
    return out;
}

}  // namespace lyrova
