#pragma once
// A consent prompt the manager opens: it initializes the prompt right after creating it and
// replaces OnPromptDismissed with its own handler.
#include <functional>

#include "engine/core/Component.h"

namespace OrvendellGames::DataUsageConsent {

class ConsentPromptViewBase : public Engine::Component {
public:
    std::function<void()> OnPromptDismissed;

    virtual void Initialize() = 0;
    void NotifyPromptDismissed() {
        if (OnPromptDismissed) OnPromptDismissed();
    }

protected:
    ConsentPromptViewBase() = default;
    // A copy starts without the manager's handler.
    ConsentPromptViewBase(const ConsentPromptViewBase& other) : Engine::Component(other) {}
};

}  // namespace OrvendellGames::DataUsageConsent
