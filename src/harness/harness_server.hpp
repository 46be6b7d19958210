#pragma once
// The loopback harness: the same documents and channel as the window, served on
// 127.0.0.1 to a plain browser, with scripted dialogs and a call log for tests.
#include <optional>
#include <string>

namespace lyrova::harness {

struct HarnessOptions {
    int port = 0;
    std::string token;
    std::string osType = "linux";
    std::optional<std::string> home;
    std::optional<std::string> locale;
};

// Parses the command line; on a bad one prints usage and returns nothing.
std::optional<HarnessOptions> parseArguments(int argc, char** argv);

// Runs until the process is stopped; returns the exit code.
int runHarness(const HarnessOptions& options);

}  // namespace lyrova::harness
