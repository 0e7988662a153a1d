#pragma once
// Base of the card and page text widgets: an authored prefix and suffix, the image on the same
// object and the first TextHandler below it, each found on first use and kept while it lives.
// The members below write their line through that TextHandler.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Behaviours/CustomBehaviour.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"

namespace PelliquinStudio::TriviaQuizSystem {

class TriviaQuizControllerUIHandler : public Engine::Component {
public:
    std::string prefix;
    std::string suffix;

    Engine::Image* LogoImage() const {
        return _logoImage.Get([this] { return GetComponent<Engine::Image>(); });
    }
    TriviaQuizSystem::TextHandler* TextHandler() const {
        return _textHandler.Get([this] { return GetComponentInChildren<TriviaQuizSystem::TextHandler>(true); });
    }

    virtual void SetText(int) {}
    virtual void SetText(const std::string&) {}

    void Reflect(Engine::Visitor& v) override {
        v.Field("prefix", prefix);
        v.Field("suffix", suffix);
    }

protected:
    void Write(const std::string& text) const {
        if (TriviaQuizSystem::TextHandler* handler = TextHandler()) handler->SetText(text);
    }

private:
    Scripts::CachedLookup<Engine::Image> _logoImage;
    Scripts::CachedLookup<TriviaQuizSystem::TextHandler> _textHandler;
};

// Chapter card: "<localized prefix> <i + 1>".
class TriviaQuizControllerChapterHandler : public TriviaQuizControllerUIHandler {
    PQ_COMPONENT(TriviaQuizControllerChapterHandler)
public:
    using TriviaQuizControllerUIHandler::SetText;
    void SetText(int i) override { Write(TextHandler::Localized(prefix) + " " + std::to_string(i + 1)); }
};

// Chapter card: "<localized prefix> <i>", and the fade of its own canvas group.
class TriviaQuizControllerInfoHandler : public TriviaQuizControllerUIHandler {
    PQ_COMPONENT(TriviaQuizControllerInfoHandler)
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    using TriviaQuizControllerUIHandler::SetText;
    void SetText(int i) override { Write(TextHandler::Localized(prefix) + " " + std::to_string(i)); }
    // At once (a zero-length fade).
    void ControlCanvasGroup(float alpha);

    void Reflect(Engine::Visitor& v) override {
        TriviaQuizControllerUIHandler::Reflect(v);
        v.Field("canvasGroup", canvasGroup);
    }
};

// Question page: "<text> <suffix>".
class TriviaQuizPageChapterHandler : public TriviaQuizControllerUIHandler {
    PQ_COMPONENT(TriviaQuizPageChapterHandler)
public:
    using TriviaQuizControllerUIHandler::SetText;
    void SetText(const std::string& text) override { Write(text + " " + suffix); }
};

// Question page: the text as it is.
class TriviaQuizPageIndicatorHandler : public TriviaQuizControllerUIHandler {
    PQ_COMPONENT(TriviaQuizPageIndicatorHandler)
public:
    using TriviaQuizControllerUIHandler::SetText;
    void SetText(const std::string& text) override { Write(text); }
};

}  // namespace PelliquinStudio::TriviaQuizSystem
