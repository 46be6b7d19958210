/*
 * Turns the command line into harness options and runs with them; bad arguments exit with 2.
 */
#include "harness/harness_server.hpp"

int main(int argc, char** argv) {
    auto options = lyrova::harness::parseArguments(argc, argv);
    if (!options) return 2;
    return lyrova::harness::runHarness(*options);
}
