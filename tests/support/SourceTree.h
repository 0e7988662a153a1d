#pragma once
// Where the repository's files are, for tests that read fixtures or shipped assets. ctest
// sets PQ_SOURCE_DIR; a test binary run by hand falls back to the tree it was built from.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace TestSupport {

inline std::filesystem::path SourceRoot() {
    if (const char* env = std::getenv("PQ_SOURCE_DIR"); env && *env) return env;
#ifdef PQ_SOURCE_ROOT
    return PQ_SOURCE_ROOT;
#else
    return ".";
#endif
}

// A path below the repository root, such as "tests/engine/data/fixtures".
inline std::filesystem::path SourcePath(const std::string& relative) { return SourceRoot() / relative; }

}  // namespace TestSupport
