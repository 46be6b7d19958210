// Static perfect-hash lookup (hash, displace and compress): one hash, one
// displacement pair, one candidate slot, one key comparison.
#include "core/document_table.hpp"

namespace lyrova::docs {
namespace {

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t documentKeyHash(std::string_view key, std::uint64_t seed) {
    std::uint64_t h = 0xcbf29ce484222325ULL ^ mix(seed);
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return mix(h ^ key.size());
}

// Bucket and the two slot terms come from disjoint bits of the hash, so keys
// sharing a bucket still spread over the slots.
std::size_t documentBucket(std::uint64_t hash, std::size_t displacementCount) {
    return (hash >> 48) % displacementCount;
}

std::size_t documentSlot(std::uint64_t hash, Displacement d, std::size_t count) {
    const std::uint64_t f1 = (hash >> 24) & 0xffffff, f2 = hash & 0xffffff;
    return (d.d2 + f1 * d.d1 + f2) % count;
}

const DocumentEntry* DocumentTable::lookup(std::string_view key) const {
    if (count == 0 || displacementCount == 0) return nullptr;
    const std::uint64_t h = documentKeyHash(key, seed);
    const DocumentEntry& e = entries[documentSlot(h, displacements[documentBucket(h, displacementCount)], count)];
    return e.key == key ? &e : nullptr;
}

}  // namespace lyrova::docs
