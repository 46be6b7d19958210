// The real window over a document set that checks the window from inside.
#include "gtk/app_window.hpp"

namespace lyrova::docs {
extern const DocumentTable kWindowCheckDocuments;
}

int main(int argc, char** argv) { return lyrova::gtk::runProgram(argc, argv, lyrova::docs::kWindowCheckDocuments); }
