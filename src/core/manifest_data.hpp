#pragma once
#include <string_view>
// JSON texts of manifest/*.json, compiled in at build time.
namespace lyrova::manifest {
std::string_view configJson();
std::string_view capabilityJson();
std::string_view manifestsJson();
}  // namespace lyrova::manifest
