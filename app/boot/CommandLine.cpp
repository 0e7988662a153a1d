/*
 * Turns the argument list into a CommandLine in one pass from left to right, each option writing
 * its own field, so a repeated option keeps its last value. The first bad argument ends the pass
 * with nullopt and a message in error. Options that depend on each other are checked after the
 * loop, which lets them come in any order. Parse only records what was asked and acts on none of
 * it.
 */
#include "app/boot/CommandLine.h"

#include <charconv>

namespace App {

namespace {
// A whole number of at least `least`; nothing for anything else.
std::optional<long> WholeNumber(const std::string& text, long least) {
    long n = 0;
    // from_chars skips no leading spaces and takes no plus sign, and it reports a number too large
    // for long through ec. It stops at the first character that does not fit, so the end pointer
    // must be checked too: "12x" gives 12 with p at the x and is refused. "-1" parses but falls
    // below a least of 0.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || p != text.data() + text.size() || n < least) return std::nullopt;
    return n;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: pelliquin [--frames N] [--fast] [--data DIR] [--simulation DIR] [--platform android|ios]\n"
           "                 [--autoplay N [--autoplay-chapters N] [--autoplay-hard-levels N]] [--analytics-trace]\n"
           "                 [--show-ad-placements]\n"
           "  --frames N          run N frames and exit (default: run until quit)\n"
           "  --fast              simulated clock: frames run back to back\n"
           "  --data DIR          persistent data folder (default: ~/.local/share/pelliquin)\n"
           "  --simulation DIR    how the stand-ins answer (default: assets/Simulation)\n"
           "  --platform P        the target to run as: android (default) or ios\n"
           "  --registrations     print what the boot registers and exit\n"
           "  --autoplay N        play N levels where the hint points, printing each level's road\n"
           "  --autoplay-chapters N     with --autoplay: also play N special-level chapters from the chapter list\n"
           "  --autoplay-hard-levels N  with --autoplay: also take N hard-level offers at the level end\n"
           "  --analytics-trace   at exit, print every call each analytics back end's stand-in received\n"
           "  --show-ad-placements  levels show their in-level ad placement (hidden in the game) so it can be tapped\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value after the current option and moves i onto it, so the loop's own
        // increment steps past it: with "--frames 10 --fast", i goes from 0 to 1 here and the next
        // pass reads "--fast". An absent or empty value sets error and returns null, which callers
        // turn into nullopt. The next argument is taken as it stands, even if it starts with
        // dashes.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--fast") {
            c.BootOptions.Fast = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            // Zero frames is accepted here, whereas --autoplay starts at 1.
            auto n = WholeNumber(*v, 0);
            if (!n) {
                error = "--frames takes a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            c.Frames = *n;
        } else if (a == "--autoplay") {
            const std::string* v = value("--autoplay");
            if (!v) return std::nullopt;
            auto n = WholeNumber(*v, 1);
            // The upper bound also keeps the cast from long to int below within range.
            if (!n || *n > 1000000) {
                error = "--autoplay takes a number of levels from 1, not '" + *v + "'";
                return std::nullopt;
            }
            c.Autoplay = static_cast<int>(*n);
        } else if (a == "--autoplay-chapters" || a == "--autoplay-hard-levels") {
            // Both options share this branch, so a supplies the name in the messages and picks the
            // field to fill.
            const std::string* v = value(a.c_str());
            if (!v) return std::nullopt;
            auto n = WholeNumber(*v, 0);
            if (!n || *n > 1000000) {
                error = a + " takes a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--autoplay-chapters" ? c.AutoplayChapters : c.AutoplayHardLevels) = static_cast<int>(*n);
        } else if (a == "--data") {
            const std::string* v = value("--data");
            if (!v) return std::nullopt;
            c.BootOptions.DataDir = *v;
        } else if (a == "--simulation") {
            const std::string* v = value("--simulation");
            if (!v) return std::nullopt;
            c.BootOptions.SimulationDir = *v;
        } else if (a == "--platform") {
            const std::string* v = value("--platform");
            if (!v) return std::nullopt;
            // The match is exact and case-sensitive: "Android" is refused.
            if (*v == "android") {
                c.BootOptions.Platform = Engine::RuntimePlatform::Android;
            } else if (*v == "ios") {
                c.BootOptions.Platform = Engine::RuntimePlatform::IPhonePlayer;
            } else {
                error = "--platform takes android or ios, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--registrations") {
            c.ListRegistrations = true;
        } else if (a == "--analytics-trace") {
            c.AnalyticsTrace = true;
        } else if (a == "--show-ad-placements") {
            c.BootOptions.ShowAdPlacements = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after a help request, so a bad argument later in the list still
            // fails the whole parse.
            c.Help = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // A given --autoplay is at least 1, so 0 means it was absent. "--autoplay-chapters 2
    // --autoplay 5" passes in either order, "--autoplay-chapters 2" alone fails, and a count of 0
    // asks for nothing and needs no --autoplay.
    if ((c.AutoplayChapters > 0 || c.AutoplayHardLevels > 0) && c.Autoplay == 0) {
        error = "--autoplay-chapters and --autoplay-hard-levels go with --autoplay";
        return std::nullopt;
    }
    return c;
}

}  // namespace App
