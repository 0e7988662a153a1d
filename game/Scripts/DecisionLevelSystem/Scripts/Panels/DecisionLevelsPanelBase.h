#pragma once
// Base of the decision levels' panels, made from templates and destroyed rather than hidden: a
// panel sets itself up when it is enabled and tears down when it is disabled (a destroyed panel is
// disabled first). It fills its texts from their keys and again on every language change. Main thread.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

namespace PelliquinStudio::Scripts {
class LocalizationManager;
}

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionLevelsManager;

class DecisionLevelsPanelBase : public Engine::Component {
public:
    // The game manager's decision-levels manager, taken again at every enable.
    Engine::Ref<Scripts::DecisionLevelsManager> DecisionLevelsManager;

    virtual void Init() = 0;
    virtual void Dispose() = 0;
    virtual void ToggleEvents(bool isToggled) = 0;
    // The panel's texts from their keys in the active language.
    virtual void ChangeTextLanguage() = 0;

    // Without end: a wait of prependInterval s, then two punches of the target's scale.
    void PerformHeartBeatEffect(Engine::Transform* targetTransform, float prependInterval);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Scripts::DecisionLevelsManager* Manager() const { return DecisionLevelsManager.Get(); }
    // The key's text in the active language and font.
    static void SetText(const Engine::Ref<Engine::Text>& text, const std::string& key);
    // Fills the texts now and on every language change (one subscription however often called).
    void ListenToLanguage();
    void StopListeningToLanguage();

    Engine::Sequence _heartBeatSequence;

private:
    Engine::Ref<PelliquinStudio::Scripts::LocalizationManager> _localization;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
