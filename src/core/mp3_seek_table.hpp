#pragma once
// A VBR MP3 without a seek table (no Xing, Info or VBRI frame) tells a player where a moment
// lies only by a bitrate guessed from the frames it has read. The window's engine, sent to a
// place right after a fresh load, lands seconds off (a 12 s song went back to its start and
// stood still there). Such a song is served with a seek table in front of its first frame:
// a frame of silence holding a Xing table made from the song's own frames, as encoders write
// it. Decoders take it as the table and play no sound for it; the file on disk is not touched.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lyrova {

struct Mp3SeekFrame {
    std::uint64_t at = 0;  // where it goes: the offset of the song's first frame
    std::string bytes;     // the whole frame
};

// Reads up to `n` bytes at `offset` into `into`; fewer at the end, 0 past it or on an error.
using ByteReader = std::function<std::size_t(std::uint64_t offset, char* into, std::size_t n)>;

// The frame to serve in front of a file of `size` bytes, or none: not an MPEG layer III
// stream, already with a table, of one bitrate throughout (a guess from any frame is exact),
// or with frames of more than one kind.
std::optional<Mp3SeekFrame> mp3SeekFrameFor(const ByteReader& read, std::uint64_t size);

}  // namespace lyrova
