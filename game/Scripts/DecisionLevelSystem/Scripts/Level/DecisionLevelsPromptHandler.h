#pragma once
// The decision level's prompt line: the localized prompt of the current step, kept in the active
// language. Main thread.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/media/RuntimeState.h"
#include "engine/ui/Text.h"

namespace PelliquinStudio::Scripts {
class LocalizationManager;
}

namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts {

class DecisionsLevelBase;
class DecisionLevelsManager;

class DecisionLevelsPromptHandler : public Engine::Component {
    PQ_COMPONENT(DecisionLevelsPromptHandler)
public:
    // The text control on this object, found on first use.
    Engine::Text* PromptText();
    // Follows the level's steps and both language signals.
    void Init(DecisionsLevelBase* level);
    void SetText(const std::string& key);
    void UpdateText();
    void PopulateText();
    const std::optional<std::string>& LocalizedKey() const { return _run->localizedKey; }

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    void Show(const std::string& key);

    struct Run {
        Engine::Ref<DecisionsLevelBase> decisionsLevelBase;
        Engine::Ref<Engine::Text> promptText;
        std::optional<std::string> localizedKey;
        Engine::Ref<DecisionLevelsManager> managerSubscribed;
        Engine::Ref<PelliquinStudio::Scripts::LocalizationManager> localizationSubscribed;
    };
    Engine::RuntimeState<Run> _run;
};

}  // namespace PelliquinStudio::Scripts::DecisionLevelSystem::Scripts
