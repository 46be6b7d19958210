// embed_docs <folder> <out.cpp> <symbol>: the document table of a folder as C++ source.
// The output is rewritten only when its text changes, so an unchanged folder
// does not recompile the table.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "embed_docs/embed.hpp"

namespace fs = std::filesystem;

namespace {

bool sameContent(const fs::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str() == text;
}

// A reader of the output sees the old file or the new one, never a part.
void writeAtomically(const fs::path& path, const std::string& text) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: embed_docs <folder> <out.cpp> <symbol>\n";
        return 2;
    }
    try {
        const lyrova::embed::BuiltTable built = lyrova::embed::buildTable(lyrova::embed::readFolder(argv[1]));
        const std::string text = lyrova::embed::emitSource(built, argv[3]);
        const bool unchanged = sameContent(argv[2], text);
        if (!unchanged) writeAtomically(argv[2], text);
        std::cout << "embed_docs: " << built.table.count << " documents, " << built.storedBytes << " stored bytes, "
                  << built.servedBytes << " served bytes" << (unchanged ? " (unchanged)" : "") << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "embed_docs: " << e.what() << '\n';
        return 1;
    }
}
