// The program: one GTK window with a WebKitGTK web view over the host core.
#include "gtk/app_window.hpp"

namespace lyrova::docs {
extern const DocumentTable kAppDocuments;
}

int main(int argc, char** argv) { return lyrova::gtk::runProgram(argc, argv, lyrova::docs::kAppDocuments); }
