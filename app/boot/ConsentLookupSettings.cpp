/*
 * Rejects lookup paths that are empty, relative, end in '/' or hold "..", and reports only the
 * first problem found, with googleBasePath checked before engineBasePath.
 */
#include "app/boot/ConsentLookupSettings.h"

namespace App {
namespace {

std::string CheckPath(const char* name, const std::string& path) {
    if (path.empty() || path.front() != '/') return std::string("\"") + name + "\" must start with '/'";
    // A lone "/" passes the test above but fails here.
    if (path.back() == '/') return std::string("\"") + name + "\" must not end with '/'";
    if (path.find("..") != std::string::npos) return std::string("\"") + name + "\" must not hold \"..\"";
    return {};
}

}  // namespace

std::string ConsentLookupSettings::Validate() const {
    if (std::string problem = CheckPath("googleBasePath", googleBasePath); !problem.empty()) return problem;
    return CheckPath("engineBasePath", engineBasePath);
}

}  // namespace App
