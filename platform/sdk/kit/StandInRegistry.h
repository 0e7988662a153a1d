#pragma once
// Every live stand-in, so a test fixture can put them all back to fresh and the desktop boot can
// load all their simulation files without a list to keep up. A StandIn joins on construction and
// leaves on destruction; stand-ins that are plain statics (haptics, URLs) join through their
// folder's registration function.
//
// Main thread only, like the stand-ins' control side.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Sdk {

class StandInRegistry {
public:
    StandInRegistry() = delete;

    struct Entry {
        std::string Name;
        std::function<void()> Reset;
        // Loads "<folder>/<Name>.json" when it exists; false when the file is bad. May be empty.
        std::function<bool(const std::string& folder)> LoadSimulation;
        // Answers being worked on by the stand-in's own worker threads. May be empty.
        std::function<size_t()> AnswersOnWorkers;
    };
    using Token = uint64_t;

    static Token Add(Entry entry);
    static void Remove(Token token);

    // Resets every stand-in, in the order they joined.
    static void ResetAll();
    // Loads every stand-in's simulation file from the folder; the names of the bad ones.
    static std::vector<std::string> LoadSimulations(const std::string& folder);
    // The names of the stand-ins, in the order they joined.
    static std::vector<std::string> Names();
    // Answers on the stand-ins' workers, all told: what a run on the simulated clock waits for,
    // so that a worker's start-up in real time does not cost it seconds of simulated time.
    static size_t AnswersOnWorkers();
};

}  // namespace Platform::Sdk
