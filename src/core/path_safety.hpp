#pragma once
// What the file-system commands need to be safe on a real disk: names of any bytes that
// travel as JSON text and come back unchanged, paths checked by what they resolve to,
// removal that never passes through a link, and the clean-up of our own temporary files.
#include <cstdint>
#include <functional>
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

// FNV-1a over the raw bytes, 64 bits (offset basis 0xcbf29ce484222325, prime 0x100000001b3).
std::uint64_t fnv1a64(std::string_view bytes);
// The same as 16 lowercase hex digits.
std::string fnv1a64Hex(std::string_view bytes);

// Reads an open file that must be a regular file, at most the size it had when opened, so a
// file that grows while it is read, a FIFO or a device never holds the caller. Throws with
// "failed to read file <shown>: ...".
std::string readRegularFile(int fd, const std::string& shown);
// Opens without blocking (a FIFO never waits for a writer) and reads as above.
std::string readRegularFile(const std::string& path, const std::string& shown);

// Removes `target` and everything under it, where `target` is a resolved path inside the resolved
// folder `folder` (or the folder itself). Every step opens from a handle of the folder downwards,
// never following a link; the whole tree is checked first, so either everything can go and is
// removed, or nothing is removed. Throws with the reason: "... nothing was removed" when the check
// failed, else what was removed before the failure.
void removeTreeInside(const std::string& folder, const std::string& target, const std::string& shown);

// True for the names of our own temporary files: ".lyrova-<16 hex>-<16 hex check>.tmp", whose
// check digits are a hash of the first ones, so a name of the user's matches only by design.
bool isOwnTemporaryName(std::string_view name);
// Removes our temporary files in folder that no writer holds (left by a killed process): regular
// files of this user with one link and no lock. Returns how many went; never throws.
std::size_t removeStaleTemporaries(const std::string& folder);

// The temporary file of an atomic write: created beside the target under a name of fixed length
// (whatever the target's name), locked while it is being written so a clean-up elsewhere leaves it alone.
struct TemporaryFile {
    int fd = -1;
    std::string path;
};
// Throws with the os error.
TemporaryFile createTemporaryBeside(const std::string& target);
void releaseTemporary(TemporaryFile& temp, bool removeFile);

// Rewrites a file in place (a hard link, an owner the process cannot give): the old content is
// first kept in `journalFolder`, so that restoreUnfinishedRewrites at the next start puts it back
// if the rewrite did not finish. setuid and setgid are cleared. `beforeWrite` (may be empty) runs
// on the old content just before the file is changed and may throw to leave it as it is.
// Throws "failed to write file <shown>: ...".
void rewriteInPlace(const std::string& target, const std::string& content, const std::string& journalFolder,
                    const std::string& shown, const std::function<void(const std::string& old)>& beforeWrite);
// Puts back the old content of every rewrite in `journalFolder` that did not finish. Returns how
// many files were put back; never throws.
std::size_t restoreUnfinishedRewrites(const std::string& journalFolder);

}  // namespace lyrova
