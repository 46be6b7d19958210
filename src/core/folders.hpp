#pragma once
// The user's standard folders and the program's own per-user folders, as the
// path service answers them and as the file-system scope resolves "$VARIABLE"s.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lyrova {

struct UserFolders {
    std::string home, config, data, localData, cache, audio, document, download, picture, publicShare, video,
        desktop, templates, font, temp, executable, resource;
    std::optional<std::string> runtime;
    std::string appConfig, appData, appLocalData, appCache, appLog;

    // From the environment (HOME, XDG_*); with homeOverride every folder derives from it alone.
    static UserFolders resolve(const std::string& identifier, const std::optional<std::string>& homeOverride = {});

    // By scope variable ("$AUDIO", ...) or by its number in the fixed order (1-based; 21 is home).
    std::optional<std::string> byVariable(std::string_view variable) const;
    std::optional<std::string> byNumber(long number) const;

    // The page's mirror folder: home joined with "AppData", "Roaming", "lyrova".
    std::string mirrorFolder() const;
    // Folders whose contents the program may remove recursively.
    std::vector<std::string> ownDataFolders() const;
};

// Lexical clean-up of an absolute path: repeated "/" and "." components dropped,
// no trailing "/" (except the root). ".." stays.
std::string normalizePath(std::string_view path);
bool pathHasParentComponent(std::string_view path);
// True when path is folder itself or lies inside it (whole components).
bool pathIsWithin(std::string_view path, std::string_view folder);

}  // namespace lyrova
