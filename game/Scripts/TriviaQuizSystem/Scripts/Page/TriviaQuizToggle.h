#pragma once
// One answer toggle of a question page. Its first change answers the page: it locks itself, the
// page locks every toggle, it raises its own event with its id and tells the page whether its
// answer is the right one.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Toggle.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizPage;

// The new on state and the toggle's id.
using TriviaQuizToggleEvent = Engine::Event<bool, std::string>;

class TriviaQuizToggle : public Engine::Toggle {
    PQ_COMPONENT(TriviaQuizToggle)
public:
    std::string eventId;
    TriviaQuizToggleEvent onValueChangedWithEventId;

    bool CorrectToggle() const { return _correctToggle; }
    void SetCorrectToggle(bool correct) { _correctToggle = correct; }
    TriviaQuizPage* Page() const;
    void SetTriviaQuizPage(TriviaQuizPage* page);
    // The first text widget below the toggle.
    TriviaQuizSystem::TextHandler* TextHandler() const;

    void OnValueChanged(bool isOn);

    void OnEnable() override;
    void OnDisable() override;

    void Reflect(Engine::Visitor& v) override {
        Engine::Toggle::Reflect(v);
        v.Field("eventId", eventId);
    }

private:
    bool _correctToggle = false;
    Engine::Ref<TriviaQuizPage> _triviaQuizPage;
    Scripts::CachedLookup<TriviaQuizSystem::TextHandler> _textHandler;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
