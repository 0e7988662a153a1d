#pragma once
// The panel after a chapter's last right answer, over the chapter list: next closes the list and
// returns to the level; no thanks keeps the list.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizWinPanel : public Engine::Component {
    PQ_COMPONENT(TriviaQuizWinPanel)
public:
    std::vector<Engine::Ref<Engine::RectTransform>> layoutGroup;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> noThanksButton;
    Engine::Ref<TextHandler> noThanksTextHandler;
    std::string noThanksText;  // a text key

    void Next();
    void NoThanks();

    void Reflect(Engine::Visitor& v) override {
        v.Field("layoutGroup", layoutGroup);
        v.Field("nextButton", nextButton);
        v.Field("noThanksButton", noThanksButton);
        v.Field("noThanksTextHandler", noThanksTextHandler);
        v.Field("noThanksText", noThanksText);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine RebuildLayout();
};

}  // namespace PelliquinStudio::TriviaQuizSystem
