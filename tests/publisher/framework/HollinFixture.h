#pragma once
// The framework fixture over the shipped assets, with the store's settings put back after each test.
#include "engine/data/Resources.h"
#include "publisher/framework/HollinSettings.h"
#include "tests/publisher/framework/FrameworkTest.h"

namespace FrameworkTesting {

class HollinFixture : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Resources::SetRoot(TestSupport::SourcePath("assets"));
    }
    void TearDown() override {
        OrvendellGames::HollinModule::HollinSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
};

}  // namespace FrameworkTesting
