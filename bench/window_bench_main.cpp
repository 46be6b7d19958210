// The real window over the program with the library-figures driver (ui/bench/window).
#include "gtk/app_window.hpp"

namespace lyrova::docs {
extern const DocumentTable kWindowBenchDocuments;
}

int main(int argc, char** argv) { return lyrova::gtk::runProgram(argc, argv, lyrova::docs::kWindowBenchDocuments); }
