#pragma once
// The embedded user-interface documents: a constant table of Brotli streams with
// a static perfect-hash index, generated at build time by tools/embed_docs.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lyrova::docs {

struct DocumentEntry {
    std::string_view key;        // "/index.html", "/assets/x.js", ...
    const unsigned char* data;   // one complete Brotli stream
    std::size_t size;
};

struct Displacement {
    std::uint32_t d1;
    std::uint32_t d2;
};

struct DocumentTable {
    const DocumentEntry* entries;
    std::size_t count;
    const Displacement* displacements;
    std::size_t displacementCount;
    std::uint64_t seed;

    // Constant time, allocation free; nullptr when the key is not in the table.
    const DocumentEntry* lookup(std::string_view key) const;
};

// The index arithmetic, shared with the generator so both place keys alike.
std::uint64_t documentKeyHash(std::string_view key, std::uint64_t seed);
std::size_t documentBucket(std::uint64_t hash, std::size_t displacementCount);
std::size_t documentSlot(std::uint64_t hash, Displacement d, std::size_t count);

}  // namespace lyrova::docs
