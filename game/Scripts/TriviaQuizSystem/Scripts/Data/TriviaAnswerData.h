#pragma once
// One answer of a question: its text key and whether it is the right one. The setters are for
// authoring; the game only reads.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/text/Format.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/ITriviaQuizData.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaAnswerData : public ITriviaQuizData {
public:
    // The naming pattern of answer keys: chapter, question, answer.
    static constexpr const char* kTextKeyPattern = "CH{0}Q{1}P{2}";

    std::string _id;
    std::string text;
    bool isCorrect = false;

    const std::string& ID() const override { return _id; }
    void ID(std::string id) override { _id = std::move(id); }

    void SetID(std::string id) { _id = std::move(id); }
    void SetAsCorrect(bool correct) { isCorrect = correct; }
    void SetText(int chapterIndex, int questionIndex, int answerIndex) {
        text = Engine::Format(kTextKeyPattern, chapterIndex, questionIndex, answerIndex);
    }

    void Reflect(Engine::Visitor& v) {
        v.Field("ID", _id);
        v.Field("text", text);
        v.Field("isCorrect", isCorrect);
    }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
