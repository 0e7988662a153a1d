#pragma once
// The panel after a wrong answer, over the chapter list: continue (after a rewarded video the
// player watches to the end) shows the same question again; restart, or a video not watched to
// the end, plays the chapter from its first question. The card that made it hears OnContinue.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizFailPanel : public Engine::Component {
    PQ_COMPONENT(TriviaQuizFailPanel)
public:
    static constexpr const char* kPlacement = "RW_Trivia";

    std::vector<Engine::Ref<Engine::RectTransform>> layoutGroup;
    std::string descriptionText;  // a text key
    Engine::Ref<TextHandler> description;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Event<bool> OnContinue;

    void Continue();
    void Restart();

    void Reflect(Engine::Visitor& v) override {
        v.Field("layoutGroup", layoutGroup);
        v.Field("descriptionText", descriptionText);
        v.Field("description", description);
        v.Field("restartButton", restartButton);
        v.Field("continueButton", continueButton);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine RebuildLayout();
};

}  // namespace PelliquinStudio::TriviaQuizSystem
