/*
 * Keeps the callback handed over at start instead of reporting through it at once, so a test
 * chooses when initialization ends and with which result.
 */
#pragma once
// A bridge a service waits for, answering when the test says so.
#include <memory>
#include <utility>

#include "publisher/framework/InitializationState.h"
#include "publisher/framework/LogManager.h"

namespace ModuleTesting {

class HeldBridge : public OrvendellGames::Tinkwell::InitializationState {
public:
    using InitializationState::Initialize;
    OrvendellGames::Utilities::ILog& Logger() override { return *_logger; }
    // Needs Initialize to have run first, since that is what stores the callback.
    void Answer(OrvendellGames::Tinkwell::InitializationResult result) { _setResult(result); }
    // Started and answered with success.
    static std::shared_ptr<HeldBridge> Started() {
        auto bridge = std::make_shared<HeldBridge>();
        bridge->Initialize();
        bridge->Answer(OrvendellGames::Tinkwell::InitializationResult::Initialized);
        return bridge;
    }

protected:
    StartRules Rules() const override { return {}; }
    // Hides the base's Initialize() by name, hence the using-declaration above that keeps Started
    // and tests able to call it.
    void Initialize(SetResult setResult) override { _setResult = std::move(setResult); }

private:
    SetResult _setResult;
    std::shared_ptr<OrvendellGames::Utilities::Logger> _logger =
        OrvendellGames::Utilities::LogManager::GetLogger("HeldBridge");
};

}  // namespace ModuleTesting
