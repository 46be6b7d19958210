#pragma once
// Serving the embedded documents: key making, fetch (decompression) and the
// request routine with its candidate order and media-type decision.
#include <optional>
#include <string>
#include <string_view>

#include "core/document_table.hpp"

namespace lyrova::docs {

// Rooted "/"-joined key; "\" also separates; empty and "." components dropped.
std::string makeKey(std::string_view path);

// Decompressed bytes, or nothing when missing or corrupt.
std::optional<std::string> fetchDocument(const DocumentTable& table, std::string_view key);

struct DocumentAnswer {
    std::string mediaType;
    std::string body;
    std::string servedKey;
    bool isHtml = false;  // served key ends with ".html": the front ends add the page policy
};

struct DocumentResult {
    std::optional<DocumentAnswer> answer;
    std::string error;  // "asset not found: <path>" when no candidate answered
};

DocumentResult requestDocument(const DocumentTable& table, std::string_view requestPath);

// Content-security policy sent with every HTML document.
// `mediaOrigin`: where songs are served when that is not the documents' own origin.
std::string documentSecurityPolicy(std::string_view mediaOrigin = {});

}  // namespace lyrova::docs
