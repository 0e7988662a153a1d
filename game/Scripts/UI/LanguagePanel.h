#pragma once
// The language chooser over the settings: one choice per language the game ships, each bound by
// content to the localization manager's "ChangeLanguage" with its code. It follows language
// changes only while it is enabled and refreshes its texts each time it becomes active. It locks
// level input when shown and leaves the lock to the settings below it when hidden. Content binds
// its OK control to "HidePanel". Main thread.
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "game/Scripts/UI/UIPanel.h"

namespace PelliquinStudio::Scripts {

class LanguagePanel : public UIPanel {
    PQ_COMPONENT(LanguagePanel)
public:
    static constexpr const char* kOkKey = "OK";
    static constexpr const char* kHeaderKey = "LANGUAGE";

    Engine::Ref<Engine::Text> _okButtonText, _languageHeaderText;
    // The Arabic and Thai choices' labels (authored in their own script).
    Engine::Ref<Engine::Text> _arabicText, _thaiText;

    using UIPanel::Initialize;
    // The base, the texts, and the Arabic label shaped once.
    void Initialize(Scripts::UIManager* uiManager) override;
    void ShowPanel() override;
    // Closes the canvas group only; the input lock stays with the settings panel.
    void HidePanel() override;
    void ChangeTextLanguage() override;
    // The Arabic label in its right-to-left drawn form, drawn from its authored text each time
    // (so a second call does not turn it back).
    void FixArabicText();

    bool ReceiveMessage(std::string_view method) override;

    void Reflect(Engine::Visitor& v) override {
        v.Field("_okButtonText", _okButtonText);
        v.Field("_languageHeaderText", _languageHeaderText);
        v.Field("_arabicText", _arabicText);
        v.Field("_thaiText", _thaiText);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<std::string> _arabicAuthored;
};

}  // namespace PelliquinStudio::Scripts
