#pragma once
// The module fixture with the framework's own fixtures, and how its loggers' lines read.
#include <string>

#include "tests/publisher/ModuleFixture.h"

namespace FrameworkTesting {

class FrameworkTest : public ModuleTesting::ModuleFixture {
protected:
    FrameworkTest() : ModuleFixture("tests/publisher/framework/fixtures") {}

    // A plain message as a logger writes it.
    static std::string Line(const std::string& text) { return text + "\n[com.pelliquinstudio.puzzle]"; }
    // A formatted message as a logger writes it (one trailing blank).
    static std::string FormattedLine(const std::string& text) { return Line(text) + " "; }
};

}  // namespace FrameworkTesting
