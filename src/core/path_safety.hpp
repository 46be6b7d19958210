#pragma once
// What the file-system commands need to be safe on a real disk: names of any bytes that
// travel as JSON text and come back unchanged, paths checked by what they resolve to,
// removal that never passes through a link, and the clean-up of our own temporary files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lyrova {

// A name or path as JSON text: valid UTF-8 stays as it is; every other byte b becomes the
// private-use character U+10FE00 + b (as does each byte of a name's own U+10FExx
// character), so any name survives the trip to the page and back.
std::string encodeFileName(std::string_view bytes);
// The inverse: every U+10FExx character becomes the byte xx.
std::string decodeFileName(std::string_view text);

// The path with every link and "." resolved, or nothing when a component is missing.
std::optional<std::string> realPath(const std::string& path);
// The parent folder resolved and the last component kept as it is (a link stays a link).
// Nothing when the parent does not resolve.
std::optional<std::string> resolvedParentPath(const std::string& path);

// Removes the entry `name` of the folder `folder` and, for a folder, everything in it,
// opening each folder on the way without following links (a link is removed, never entered).
// Throws with the reason.
void removeTreeNoFollow(const std::string& folder, const std::string& name);

// True for the names of our own temporary files: ".<name>.lyrova-XXXXXX".
bool isOwnTemporaryName(std::string_view name);
// Removes our temporary files in folder that no writer holds (left by a killed process).
// Returns how many went; never throws.
std::size_t removeStaleTemporaries(const std::string& folder);

// The temporary file of an atomic write: created beside the target, locked while it is
// being written so a clean-up elsewhere leaves it alone.
struct TemporaryFile {
    int fd = -1;
    std::string path;
};
// Throws with the os error.
TemporaryFile createTemporaryBeside(const std::string& target);
void releaseTemporary(TemporaryFile& temp, bool removeFile);

}  // namespace lyrova
