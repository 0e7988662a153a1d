#pragma once
// A fresh world and fresh framework statics for each test, with helpers to read the engine log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "publisher/framework/ResetRegistry.h"
#include "tests/engine/core/TestWorld.h"
#include "tests/support/SourceTree.h"

namespace FrameworkTesting {

class FrameworkTest : public EngineTest::WorldTest {
protected:
    void SetUp() override {
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::SetRoot(TestSupport::SourcePath("tests/publisher/framework/fixtures"));
        EngineTest::WorldTest::SetUp();
    }
    void TearDown() override {
        EngineTest::WorldTest::TearDown();
        OrvendellGames::Tinkwell::ResetRegistry::ResetAllForTests();
        Engine::Resources::SetRoot({});
    }

    // Messages written under a tag, in order.
    static std::vector<std::string> Lines(const std::string& tag) {
        std::vector<std::string> out;
        for (auto& e : Engine::Log::Captured())
            if (e.Tag == tag) out.push_back(e.Message);
        return out;
    }
    static std::vector<Engine::LogEntry> Entries(const std::string& tag) {
        std::vector<Engine::LogEntry> out;
        for (auto& e : Engine::Log::Captured())
            if (e.Tag == tag) out.push_back(e);
        return out;
    }
    // A plain message as a logger writes it.
    static std::string Line(const std::string& text) { return text + "\n[com.pelliquinstudio.puzzle]"; }
    // A formatted message as a logger writes it (one trailing blank).
    static std::string FormattedLine(const std::string& text) { return Line(text) + " "; }
};

}  // namespace FrameworkTesting
