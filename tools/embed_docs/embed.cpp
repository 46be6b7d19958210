#include "embed_docs/embed.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "core/documents.hpp"

namespace lyrova::embed {
namespace {

namespace fs = std::filesystem;

// Seeds are tried upwards from here, so the same keys always get the same index.
constexpr std::uint64_t kFirstSeed = 0x4c79726f7661ULL;
constexpr std::uint64_t kSeedTries = 1u << 20;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in) throw std::runtime_error("cannot read " + path.generic_string());
    return s.str();
}

// One displacement pair per bucket, biggest buckets first, each taking the
// first pair whose slots are free; false when some bucket fits nowhere.
bool place(const std::vector<std::uint64_t>& hashes, std::size_t bucketCount, std::vector<docs::Displacement>& pairs,
           std::vector<std::size_t>& slotOf) {
    const std::size_t n = hashes.size();
    std::vector<std::vector<std::size_t>> buckets(bucketCount);
    for (std::size_t i = 0; i < n; ++i) buckets[docs::documentBucket(hashes[i], bucketCount)].push_back(i);
    std::vector<std::size_t> order(bucketCount);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    std::vector<bool> used(n);
    pairs.assign(bucketCount, {0, 0});
    slotOf.assign(n, 0);
    std::vector<std::size_t> slots;
    for (std::size_t b : order) {
        if (buckets[b].empty()) continue;
        bool placed = false;
        for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
                slots.clear();
                for (std::size_t i : buckets[b]) {
                    const std::size_t s = docs::documentSlot(hashes[i], {d1, d2}, n);
                    if (used[s] || std::find(slots.begin(), slots.end(), s) != slots.end()) break;
                    slots.push_back(s);
                }
                if (slots.size() != buckets[b].size()) continue;
                for (std::size_t k = 0; k < slots.size(); ++k) {
                    used[slots[k]] = true;
                    slotOf[buckets[b][k]] = slots[k];
                }
                pairs[b] = {d1, d2};
                placed = true;
            }
        }
        if (!placed) return false;
    }
    return true;
}

// Octal escapes cannot run into a following character as hex escapes can.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f || c == '?') {
            const char oct[] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7)), 0};
            out += oct;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool isIdentifier(std::string_view s) {
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    return !s.empty() && alpha(s[0]) &&
           std::all_of(s.begin(), s.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

}  // namespace

std::vector<SourceDocument> readFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw std::runtime_error("no document folder at " + folder.generic_string());
    std::vector<SourceDocument> found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        found.push_back({docs::makeKey(e.path().lexically_relative(folder).generic_string()), readFile(e.path())});
    }
    if (found.empty()) throw std::runtime_error("no documents in " + folder.generic_string());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return found;
}

std::string compressDocument(std::string_view bytes) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        throw std::runtime_error("compression failed");
    out.resize(size);
    return out;
}

BuiltTable buildTable(std::vector<SourceDocument> documents) {
    std::sort(documents.begin(), documents.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < documents.size(); ++i)
        if (documents[i].key == documents[i - 1].key) throw std::runtime_error("duplicate key " + documents[i].key);

    const std::size_t n = documents.size(), bucketCount = (n + 4) / 5;
    std::vector<std::uint64_t> hashes(n);
    std::vector<std::size_t> slotOf;
    BuiltTable built;
    std::uint64_t seed = kFirstSeed;
    for (;; ++seed) {
        if (seed - kFirstSeed == kSeedTries) throw std::runtime_error("no collision-free index found");
        for (std::size_t i = 0; i < n; ++i) hashes[i] = docs::documentKeyHash(documents[i].key, seed);
        if (place(hashes, bucketCount, built.displacements, slotOf)) break;
    }

    built.keys.resize(n);
    built.stored.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const SourceDocument& d = documents[i];
        built.keys[slotOf[i]] = d.key;
        built.stored[slotOf[i]] = d.storeAsIs ? d.bytes : compressDocument(d.bytes);
        built.servedBytes += d.bytes.size();
        built.storedBytes += built.stored[slotOf[i]].size();
    }
    for (std::size_t s = 0; s < n; ++s)
        built.entries.push_back(
            {built.keys[s], reinterpret_cast<const unsigned char*>(built.stored[s].data()), built.stored[s].size()});
    built.table = {built.entries.data(), n, built.displacements.data(), bucketCount, seed};

    // Checked through the very code that serves the documents.
    for (const SourceDocument& d : documents) {
        if (d.storeAsIs) continue;
        if (docs::fetchDocument(built.table, d.key) != d.bytes)
            throw std::runtime_error("round trip failed for " + d.key);
    }
    return built;
}

std::string emitSource(const BuiltTable& built, std::string_view symbol) {
    if (!isIdentifier(symbol)) throw std::runtime_error("not a C++ name: " + std::string(symbol));
    const docs::DocumentTable& t = built.table;
    std::ostringstream o;
    o << "// Generated by embed_docs. Do not edit.\n"
         "#include \"core/document_table.hpp\"\n\n"
         "namespace lyrova::docs {\n"
         "namespace {\n\n";
    static const char digits[] = "0123456789abcdef";
    for (std::size_t s = 0; s < t.count; ++s) {
        if (t.entries[s].size == 0) continue;
        o << "// " << quoted(t.entries[s].key) << "\n";
        o << "const unsigned char kData" << s << "[] = {";
        for (std::size_t i = 0; i < t.entries[s].size; ++i) {
            const unsigned char c = t.entries[s].data[i];
            o << (i % 16 == 0 ? "\n    " : " ") << "0x" << digits[c >> 4] << digits[c & 15] << ',';
        }
        o << "\n};\n\n";
    }
    if (t.count) {
        o << "const DocumentEntry kEntries[] = {\n";
        for (std::size_t s = 0; s < t.count; ++s) {
            const docs::DocumentEntry& e = t.entries[s];
            o << "    {" << quoted(e.key) << ", " << (e.size ? "kData" + std::to_string(s) : "nullptr") << ", "
              << e.size << "},\n";
        }
        o << "};\n\nconst Displacement kDisplacements[] = {\n";
        for (std::size_t b = 0; b < t.displacementCount; ++b)
            o << "    {" << t.displacements[b].d1 << ", " << t.displacements[b].d2 << "},\n";
        o << "};\n\n";
    }
    o << "}  // namespace\n\n"
      << "extern const DocumentTable " << symbol << ";\n"
      << "const DocumentTable " << symbol << "{" << (t.count ? "kEntries" : "nullptr") << ", " << t.count << ", "
      << (t.count ? "kDisplacements" : "nullptr") << ", " << t.displacementCount << ", " << t.seed << "ULL};\n\n"
      << "}  // namespace lyrova::docs\n";
    return o.str();
}

}  // namespace lyrova::embed
