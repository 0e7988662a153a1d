#pragma once
// Base of the timed event's pages: a modal card made from a template by TimeEventPanel, with a
// header and a subtext from its authored keys, re-localized when the language changes. While it
// exists it locks level input every frame (another component's clear does not outlast a frame);
// a page button runs its action and then destroys the page, whatever the action's outcome.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/TimeEvent/Scripts/EventData.h"

namespace PelliquinStudio::Scripts {

class TimeLevelEventController;

class TimeEventPage : public Engine::Component {
    PQ_COMPONENT(TimeEventPage)
public:
    Engine::Ref<Engine::Text> _subtext;
    Engine::Ref<Engine::Text> _headerText;
    std::string _subtextLocalizationKey;
    std::string _headerTextLocalizationKey;

    // The controller given to Initialize; null once it is gone.
    Scripts::TimeLevelEventController* GetTimeLevelEventController() const { return _controller.Get(); }
    bool IsPageDestroyed() const { return _destroyed; }

    // Keeps the controller, fills the texts and follows the language. Overrides call this first.
    virtual void Initialize(Scripts::TimeLevelEventController* controller);
    // The header and the subtext in the active language. Overrides call this first, then fill
    // their button texts.
    virtual void LocalizeTexts();
    // Unlocks level input and destroys the page object (at the end of the frame).
    void DestroyPage();

    void Reflect(Engine::Visitor& v) override {
        v.Field("_subtext", _subtext);
        v.Field("_headerText", _headerText);
        v.Field("_subtextLocalizationKey", _subtextLocalizationKey);
        v.Field("_headerTextLocalizationKey", _headerTextLocalizationKey);
    }

protected:
    void Update() override;
    void OnDestroy() override;

    // The key's text in the active language into `text` (shaped for "ar" and "he", in the Thai
    // font for "th"); nothing without a text or a key.
    static void Localize(const Engine::Ref<Engine::Text>& text, const std::string& key);
    // The button runs `action` on the controller (nothing when there is none), then the page goes.
    void BindButton(const Engine::Ref<CustomButton>& button, std::function<void(Scripts::TimeLevelEventController&)> action);
    // "completed/requested" and the share of the target reached as the fill.
    static void SetProgressBar(Engine::Image* fillImage, Engine::Text* progressText, const EventData& data);

private:
    void ListenToLanguage(bool listen);
    static void LockLevelInput(bool locked);

    Engine::Ref<Scripts::TimeLevelEventController> _controller;
    bool _destroyed = false;
};

}  // namespace PelliquinStudio::Scripts
