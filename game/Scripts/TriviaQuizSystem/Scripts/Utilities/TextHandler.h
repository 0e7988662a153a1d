#pragma once
// A trivia text widget over one of two texts, the mesh text or the legacy one (useMeshText picks
// it; the other's object is switched off). With a key it localizes itself each time it is
// enabled and at every language change; with an empty key it keeps what its owner sets.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/MeshText.h"
#include "engine/ui/Text.h"

namespace PelliquinStudio::Scripts {
class LocalizationManager;
}

namespace PelliquinStudio::TriviaQuizSystem {

class TextHandler : public Engine::Component {
    PQ_COMPONENT(TextHandler)
public:
    static constexpr float kColorDuration = 0.15f;
    // The legacy text's best-fit range for scripts that need room.
    static constexpr int kNarrowMinSize = 70;
    static constexpr int kNarrowMaxSize = 125;

    std::string localizedString;
    Engine::Ref<Engine::MeshText> meshText;
    Engine::Ref<Engine::Text> textLegacy;
    bool useMeshText = false;

    // The key's text in the active language (else the default one, else empty), shaped right to
    // left for "ar" and "he"; empty before the game scene has its localization manager.
    static std::string Localized(const std::string& key);

    void SetText(const std::string& text);
    // The text shown now (of the text in use).
    std::string GetText() const;
    void LocalizeText();
    // Tweens the used text's colour over 0.15 s under the caller's id.
    void ToggleTextColorChanged(Engine::Color color, const Engine::Object* id);
    // Thai and Chinese get the narrower best-fit range of the legacy text; other languages keep theirs.
    void SetMinMaxForLegacy();

    void Reflect(Engine::Visitor& v) override {
        v.Field("localizedString", localizedString);
        v.Field("meshText", meshText);
        v.Field("textLegacy", textLegacy);
        v.Field("useMeshText", useMeshText);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SubscribeOnce();
    Engine::Graphic* UsedText() const;
    Engine::Ref<Scripts::LocalizationManager> _subscribedTo;
};

}  // namespace PelliquinStudio::TriviaQuizSystem
