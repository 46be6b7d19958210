#pragma once
// Building the embedded document table: read a folder, compress every file,
// check the round trip, find a collision-free perfect-hash index and write the
// table out as C++ source. Shared by the embed_docs tool and the unit tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_table.hpp"

namespace lyrova::embed {

struct SourceDocument {
    std::string key;    // already a key ("/index.html")
    std::string bytes;  // the served bytes, or the stored bytes when storeAsIs
    bool storeAsIs = false;  // keep bytes uncompressed and unchecked (for corrupt entries in tests)
};

// Owns everything the table points into. Moves keep those pointers valid
// (vector moves hand over their buffers); copies would not, so there are none.
struct BuiltTable {
    std::vector<std::string> keys;    // by slot
    std::vector<std::string> stored;  // by slot
    std::vector<docs::DocumentEntry> entries;
    std::vector<docs::Displacement> displacements;
    docs::DocumentTable table{};
    std::size_t servedBytes = 0;
    std::size_t storedBytes = 0;

    BuiltTable() = default;
    BuiltTable(BuiltTable&&) = default;
    BuiltTable& operator=(BuiltTable&&) = default;
    BuiltTable(const BuiltTable&) = delete;
    BuiltTable& operator=(const BuiltTable&) = delete;
};

// The files of a folder (regular files, recursive) keyed and sorted by key.
// Throws when the folder is missing or holds no file.
std::vector<SourceDocument> readFolder(const std::filesystem::path& folder);

// Brotli quality 11, generic mode, default window.
std::string compressDocument(std::string_view bytes);

// Throws on a duplicate key, a failed compression or a failed round trip.
BuiltTable buildTable(std::vector<SourceDocument> documents);

// C++ source defining `const lyrova::docs::DocumentTable <symbol>`; the same
// table always gives the same text.
std::string emitSource(const BuiltTable& built, std::string_view symbol);

}  // namespace lyrova::embed
