#pragma once
// What the trivia records share: an identifier, read and written.
#include <string>

namespace PelliquinStudio::TriviaQuizSystem {

class ITriviaQuizData {
public:
    virtual ~ITriviaQuizData() = default;
    virtual const std::string& ID() const = 0;
    virtual void ID(std::string id) = 0;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
