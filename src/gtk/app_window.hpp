#pragma once
#include "core/document_table.hpp"

namespace lyrova::gtk {

// Starts the host, opens the window "main" over these documents and runs until it closes.
int runProgram(int argc, char** argv, const docs::DocumentTable& documents);

}  // namespace lyrova::gtk
