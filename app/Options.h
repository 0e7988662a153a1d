#pragma once
// Command-line options of the executable.
#include <optional>
#include <string>
#include <vector>

struct Options {
    long frames = -1;  // -1: run until quit
    bool fast = false;
    std::string dataDir;
    bool help = false;
};

// Parses argv; on bad input returns nothing and sets the error text.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
