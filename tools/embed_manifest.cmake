# Writes the manifest JSON files into one C++ source as raw string literals.
set(body "// Generated from manifest/*.json; do not edit.\n#include <string_view>\nnamespace lyrova::manifest {\n")
foreach(name config capability manifests)
  file(READ "${SRC}/${name}.json" text)
  string(APPEND body "std::string_view ${name}Json() {\n    static constexpr char text[] = R\"LYROVA_JSON(${text})LYROVA_JSON\";\n    return {text, sizeof(text) - 1};\n}\n")
endforeach()
string(APPEND body "}  // namespace lyrova::manifest\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
