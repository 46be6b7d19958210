#pragma once
// The built-in configuration: names, identifier, the one window, icons.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lyrova {

struct SemVer {
    std::uint64_t major = 0, minor = 0, patch = 0;
    // Throws std::runtime_error on anything but "N.N.N".
    static SemVer parse(const std::string& text);
    bool operator==(const SemVer&) const = default;
};

struct Url {
    std::string scheme, host, path;
    std::optional<std::uint16_t> port;
    // Throws std::runtime_error on a malformed address.
    static Url parse(const std::string& text);
};

struct WindowRecord {
    std::string label;
    bool create = true;
    std::string url;
    std::string title;
    double width = 800, height = 600;
    bool resizable = true, maximizable = true, minimizable = true, closable = true;
    bool maximized = false, visible = true, focus = true, decorations = true;
    std::array<std::uint8_t, 4> backgroundColor{0, 0, 0, 255};
    bool dragDropEnabled = true;
    std::optional<std::string> additionalBrowserArgs;
    bool incognito = false, useHttpsScheme = false, zoomHotkeysEnabled = true;
};

struct Configuration {
    std::string productName;
    std::string version;
    std::string identifier;
    std::vector<WindowRecord> windows;
    std::string frontendDist;
    Url devUrl;
    std::vector<std::string> icons;
    std::optional<std::string> csp;
};

struct PackageInfo {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string crateName;
};

// Parses the compiled-in configuration text; throws on malformed data.
Configuration parseConfiguration(const nlohmann::json& data);
PackageInfo parsePackageInfo(const nlohmann::json& data);

// The browser arguments the web view starts with (the record leaves them unset).
std::string browserArguments(const WindowRecord& window);

// The built-in 32x32 RGBA window icon (generated at build time).
struct WindowIcon {
    std::uint32_t width;
    std::uint32_t height;
    const std::uint8_t* rgba;  // width * height * 4 bytes, constant
};
WindowIcon builtInWindowIcon();

}  // namespace lyrova
