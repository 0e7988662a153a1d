#pragma once
// The popup that offers a chapter at the start of its popup level: the chapter's picture and its
// title in upper case; continue opens the chapter list, close returns to the level. It scales in
// from half size and, once in, holds the input lock inside a level. It destroys itself.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"

#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizPopup : public Engine::Component {
    PQ_COMPONENT(TriviaQuizPopup)
public:
    static constexpr float kStartScale = 0.5f;
    static constexpr float kAppearDuration = 0.3f;

    std::shared_ptr<TriviaQuizLevelConfig> triviaQuizLevelConfig;  // the shipped asset, loaded by type
    Engine::Ref<Engine::Transform> frameTransform;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<Engine::Image> frameImage;
    Engine::Ref<TextHandler> headerTextHandler;
    Engine::Ref<TextHandler> descriptionTextHandler;

    void Appear();
    void OpenQuizPanel();
    void ClosePopup();

    void Reflect(Engine::Visitor& v) override {
        v.Field("frameTransform", frameTransform);
        v.Field("closeButton", closeButton);
        v.Field("continueButton", continueButton);
        v.Field("frameImage", frameImage);
        v.Field("headerTextHandler", headerTextHandler);
        v.Field("descriptionTextHandler", descriptionTextHandler);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool listen);
};

}  // namespace PelliquinStudio::TriviaQuizSystem
