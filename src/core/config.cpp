/*
 * Turns configuration JSON into typed records and throws on the first value it cannot accept, so
 * no partly filled record reaches the caller. Required keys are read with at(), which throws when
 * they are absent, while optional window keys go through member() and fall back to a default.
 * Version and address texts have their own strict parsers. browserArguments later reads a finished
 * window record.
 */
#include "core/config.hpp"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace lyrova {

using nlohmann::json;

namespace {

// Accepts plain decimal digits only. A sign, trailing text, a value beyond 64 bits or a leading
// zero is refused, so 0 passes and 01 does not. The whole text is passed along for the error
// message.
std::uint64_t parseNumber(std::string_view part, const std::string& whole) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || ec != std::errc() || end != part.data() + part.size() || (part.size() > 1 && part[0] == '0'))
        throw std::runtime_error("invalid version text: " + whole);
    return value;
}

// Null counts as absent. A present value that cannot convert, such as a string for a bool, throws
// and does not fall back.
template <typename T>
T member(const json& object, const char* key, T fallback) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : it->get<T>();
}

WindowRecord parseWindow(const json& w) {
    WindowRecord r;
    r.label = w.at("label").get<std::string>();
    // Passing the field itself as the fallback keeps the default declared in WindowRecord as the
    // single source.
    r.create = member(w, "create", r.create);
    r.url = member<std::string>(w, "url", "index.html");
    r.title = member<std::string>(w, "title", "");
    r.width = member(w, "width", r.width);
    r.height = member(w, "height", r.height);
    r.resizable = member(w, "resizable", r.resizable);
    r.maximizable = member(w, "maximizable", r.maximizable);
    r.minimizable = member(w, "minimizable", r.minimizable);
    r.closable = member(w, "closable", r.closable);
    r.maximized = member(w, "maximized", r.maximized);
    r.visible = member(w, "visible", r.visible);
    r.focus = member(w, "focus", r.focus);
    r.decorations = member(w, "decorations", r.decorations);
    if (auto it = w.find("backgroundColor"); it != w.end()) {
        // Unlike the keys read through member(), a null here is refused, because it is not an
        // array.
        if (!it->is_array() || it->size() != 4) throw std::runtime_error("backgroundColor must hold four bytes");
        for (std::size_t i = 0; i < 4; ++i) r.backgroundColor[i] = it->at(i).get<std::uint8_t>();
    }
    r.dragDropEnabled = member(w, "dragDropEnabled", r.dragDropEnabled);
    // Left unset when absent or null, which is what makes browserArguments use its built-in list.
    if (auto it = w.find("additionalBrowserArgs"); it != w.end() && !it->is_null())
        r.additionalBrowserArgs = it->get<std::string>();
    r.incognito = member(w, "incognito", r.incognito);
    r.useHttpsScheme = member(w, "useHttpsScheme", r.useHttpsScheme);
    r.zoomHotkeysEnabled = member(w, "zoomHotkeysEnabled", r.zoomHotkeysEnabled);
    return r;
}

}  // namespace

SemVer SemVer::parse(const std::string& text) {
    auto first = text.find('.');
    auto second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
    if (second == std::string::npos) throw std::runtime_error("invalid version text: " + text);
    std::string_view view(text);
    return {parseNumber(view.substr(0, first), text), parseNumber(view.substr(first + 1, second - first - 1), text),
            parseNumber(view.substr(second + 1), text)};
}

// After the scheme, host:8080/app splits at the slash, index 9, into host:8080 and /app; the colon
// at index 4 then separates host from port 8080. Without a slash the path is a single slash, and
// without a colon the port stays unset.
Url Url::parse(const std::string& text) {
    auto colon = text.find("://");
    if (colon == std::string::npos || colon == 0) throw std::runtime_error("invalid address: " + text);
    Url url;
    url.scheme = text.substr(0, colon);
    for (char c : url.scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            throw std::runtime_error("invalid address: " + text);
    auto rest = text.substr(colon + 3);
    auto slash = rest.find('/');
    auto authority = rest.substr(0, slash);
    url.path = slash == std::string::npos ? "/" : rest.substr(slash);
    auto portSep = authority.rfind(':');
    if (portSep != std::string::npos) {
        std::uint16_t port = 0;
        auto digits = std::string_view(authority).substr(portSep + 1);
        // Parsing into 16 bits makes a port above 65535 a range error.
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
            throw std::runtime_error("invalid address: " + text);
        url.port = port;
        authority.resize(portSep);
    }
    // Checked after the port is cut off, so an authority holding only a port is refused too.
    if (authority.empty()) throw std::runtime_error("invalid address: " + text);
    url.host = authority;
    return url;
}

Configuration parseConfiguration(const json& data) {
    Configuration c;
    c.productName = data.at("productName").get<std::string>();
    c.version = data.at("version").get<std::string>();
    // Called only to reject a malformed version; the configuration keeps the text. The package
    // version is read separately.
    SemVer::parse(c.version);
    c.identifier = data.at("identifier").get<std::string>();
    for (const auto& w : data.at("windows")) c.windows.push_back(parseWindow(w));
    c.frontendDist = data.at("frontendDist").get<std::string>();
    c.devUrl = Url::parse(data.at("devUrl").get<std::string>());
    c.icons = data.at("icons").get<std::vector<std::string>>();
    // The csp key must be present, but may be null, which leaves the policy unset.
    if (auto& csp = data.at("security").at("csp"); !csp.is_null()) c.csp = csp.get<std::string>();
    return c;
}

PackageInfo parsePackageInfo(const json& data) {
    const auto& p = data.at("package");
    return {p.at("name").get<std::string>(), SemVer::parse(p.at("version").get<std::string>()),
            p.at("authors").get<std::string>(), p.at("description").get<std::string>(),
            p.at("crateName").get<std::string>()};
}

std::string browserArguments(const WindowRecord& window) {
    // The window's own arguments replace the default list as a whole; nothing is merged.
    if (window.additionalBrowserArgs) return *window.additionalBrowserArgs;
    // Autoplay is always on: the page's audio graph starts without a user gesture.
    return "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --autoplay-policy=no-user-gesture-required";
}

}  // namespace lyrova
