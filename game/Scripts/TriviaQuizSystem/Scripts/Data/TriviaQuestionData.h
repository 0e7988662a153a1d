#pragma once
// One question: its picture and its answers, one per answer toggle of the page, in toggle order.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Sprite.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/ITriviaQuizData.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaAnswerData.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuestionData : public ITriviaQuizData {
public:
    std::string _id;
    std::shared_ptr<Engine::Sprite> sprite;
    std::vector<TriviaAnswerData> answers;

    const std::string& ID() const override { return _id; }
    void ID(std::string id) override { _id = std::move(id); }

    void SetID(std::string id) { _id = std::move(id); }
    void SetSprite(std::shared_ptr<Engine::Sprite> picture) { sprite = std::move(picture); }

    void Reflect(Engine::Visitor& v) {
        v.Field("ID", _id);
        v.Field("sprite", sprite);
        v.Field("answers", answers);
    }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
