#pragma once
// The executable's command line: how many frames to run and how to boot.
#include <optional>
#include <string>
#include <vector>

#include "app/boot/Boot.h"

namespace App {

struct CommandLine {
    long Frames = -1;  // -1: run until quit
    bool Help = false;
    bool ListRegistrations = false;
    bool AnalyticsTrace = false;  // print the analytics stand-ins' recorded calls at exit
    int Autoplay = 0;             // levels to play by autoplay; 0: none, the run ends at the first level
    int AutoplayChapters = 0;     // special-level chapters autoplay picks from the chapter list
    int AutoplayHardLevels = 0;   // hard-level offers autoplay takes
    Boot::Options BootOptions;

    static const char* Usage();
    // On bad input returns nothing and sets the error text.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
};

}  // namespace App
