#pragma once

namespace lyrova::gtk {

// Starts the host, opens the window "main" and runs until it closes.
int runProgram(int argc, char** argv);

}  // namespace lyrova::gtk
