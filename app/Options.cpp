/*
 * Turns the argument list into Options in one pass from left to right. A bad argument ends the
 * parse at once with an error text and no result, so a caller never sees half-filled options.
 */
#include "app/Options.h"

#include <charconv>

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step then passes it. The next argument is
        // taken whatever it looks like: "--data --fast" gives the directory "--fast".
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--fast") {
            o.fast = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            long n = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // Parsing stops at the first character that is not a digit, so p must reach the end:
            // "12x" is refused, "0" is accepted.
            if (ec != std::errc() || p != v->data() + v->size() || n < 0) {
                error = "--frames takes a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--data") {
            const std::string* v = value("--data");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}
