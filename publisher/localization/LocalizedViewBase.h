#pragma once
// A view that re-applies its texts and the language's font on every language switch. The
// derived class sets `localizer` in Initialize, which runs once, at the first enable.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Font.h"
#include "publisher/localization/ILocalizeHelper.h"

namespace OrvendellGames::Localization {

class LocalizedViewBase : public Engine::Component {
public:
    bool IsInitialized() const { return isInitialized; }
    const std::shared_ptr<ILocalizeHelper>& Localizer() const { return localizer; }
    // The code of the last switch the view followed.
    const std::string& ActiveLanguage() const { return activeLanguage; }

    void OnEnable() override;
    void OnDisable() override;

    virtual void OnFontChange(std::shared_ptr<Engine::Font> newFont) = 0;
    virtual void OnLanguageChange() = 0;

protected:
    LocalizedViewBase() = default;
    // A copy (Instantiate) starts uninitialized, without a localizer.
    LocalizedViewBase(const LocalizedViewBase& other) : Engine::Component(other) {}

    virtual void Initialize() = 0;

    bool isInitialized = false;
    // Shared with the module's helper list, so the helper outlives the view safely.
    std::shared_ptr<ILocalizeHelper> localizer;
    std::string activeLanguage;

private:
    void CheckLanguage(const std::string& code);
};

}  // namespace OrvendellGames::Localization
