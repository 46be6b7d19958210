#pragma once
// `read_library_folder`: one folder's entries with the texts of the files the library
// reader keeps, in one answer, so a library of thousands of files costs one call per folder.
//
// Arguments: `path` (the folder, under the file-system service's path rules), `extensions`
// (optional list such as [".txt"]: the entries whose lower-cased name ends with one of them,
// do not begin with "." and are not folders get their bytes), `maxBytes` (optional, lowers
// the per-call bound on text bytes), `nested` (optional, false: true also lists the sub-folders,
// breadth first, within the bounds, so a whole library takes a few calls), `texts` (optional,
// true: false lists the kept files without their texts, only marking those past the file bound,
// so a whole library's names take one call).
// Answer: application/octet-stream, little-endian, one block per listed folder, the asked one first:
//   u32 prefix length, prefix   the child-path prefix: what the path service's join gives
//                               for the folder and a name, without the name
//   u32 entry count, then per entry in listing order:
//     u8 kind                   bits: 1 folder, 2 regular file, 4 symbolic link (never followed)
//     u8 text                   0 not asked, 1 the file's bytes follow, 2 over the bound
//                               (read it on its own), 3 could not be read or listed (the error
//                               text follows); for a folder when nested: 4 listed in the block
//                               whose index (u32) follows, 5 left out by the bounds (ask for it);
//                               6 larger than kLibraryFileBound: listed, never read
//     u32 name length, u32 payload length, name bytes (escaped like read_dir's), payload
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/channel.hpp"
#include "core/folders.hpp"

namespace lyrova {

inline constexpr const char* kReadLibraryFolderCommand = "read_library_folder";
// Text bytes per answer; calls run in parallel, so this bounds what a folder of huge files can hold in memory.
inline constexpr std::size_t kLibraryFolderTextBound = 2u * 1024 * 1024;
// No lyrics file comes near this: a file past it is listed but never read, so one huge
// file can neither slow the listing nor freeze the page that would show it.
inline constexpr std::size_t kLibraryFileBound = 4u * 1024 * 1024;
// Entries of the sub-folders one nested answer lists (the asked folder's own always come whole).
inline constexpr std::size_t kLibraryFolderEntryBound = 20000;

struct LibraryFolderEntry {
    enum Kind : unsigned char { Folder = 1, File = 2, Link = 4 };
    enum Text : unsigned char { NotAsked = 0, Included = 1, OverBound = 2, Unreadable = 3, Listed = 4, LeftOut = 5, TooLarge = 6 };
    std::string name;
    unsigned char kind = 0;
    unsigned char text = NotAsked;
    std::string payload;  // the bytes, or the error text
};

struct LibraryFolderListing {
    std::string prefix;
    std::vector<LibraryFolderEntry> entries;
};

std::string encodeLibraryFolder(const LibraryFolderListing& listing);
// The answer's reverse, for tests; throws on a malformed answer. The nested form is several
// blocks: decodeLibraryFolders gives them all, decodeLibraryFolder insists on one.
std::vector<LibraryFolderListing> decodeLibraryFolders(std::string_view bytes);
LibraryFolderListing decodeLibraryFolder(std::string_view bytes);
// The block index a Listed folder entry carries.
std::uint32_t listedBlockOf(const LibraryFolderEntry& entry);

// The handler of the command, or nothing for any other name.
std::optional<Handler> libraryFolderCommand(std::string_view name, const UserFolders& folders);

}  // namespace lyrova
