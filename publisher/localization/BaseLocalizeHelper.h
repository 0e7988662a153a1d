#pragma once
// What every helper shares: the switch with its active-locale check and busy guard, the start
// language and the stored language. Helpers are made through Create so that the module's list
// shares their ownership; the list keeps them for the whole process.
#include <memory>
#include <string>
#include <utility>

#include "publisher/localization/ILocalizeHelper.h"

namespace OrvendellGames::Localization {

class BaseLocalizeHelper : public virtual ILocalizeHelper {
public:
    const std::string& ActiveLanguage() const override { return activeLanguage; }
    void InitializeDefault() override;
    void Change(const std::string& newLanguage) override;
    void ChangeBySystemLanguage(const std::string& systemLanguage) override;
    bool IsBusy() const { return _isBusy; }
    const std::string& TargetLanguage() const { return targetLanguage; }

protected:
    // Derived constructors are reached through this token only.
    struct Token {
        explicit Token() = default;
    };
    // Builds a helper and appends it to Globrin's ActiveHelpers.
    template <class T, class... A>
    static std::shared_ptr<T> Make(A&&... args) {
        auto helper = std::make_shared<T>(Token{}, std::forward<A>(args)...);
        Register(helper);
        return helper;
    }

    // Loads the language's texts; ends by clearing IsBusy.
    virtual void LoadData(const std::string& targetLanguageCode) = 0;
    virtual void UnloadData() = 0;
    void SetBusy(bool busy) { _isBusy = busy; }
    // Stores the code and, when it changed, writes "PrefActiveLanguage".
    void SetActiveLanguage(const std::string& code);

    std::string activeLanguage;
    std::string targetLanguage;

private:
    static void Register(std::shared_ptr<BaseLocalizeHelper> helper);
    bool _isBusy = false;
};

}  // namespace OrvendellGames::Localization
