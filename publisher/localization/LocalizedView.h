#pragma once
// A view over the main service: each key's text lives in a Subject, so listeners hear a text
// only when a switch changes it. The texts set in the editor are bound at Initialize.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Dictionary.h"
#include "engine/ui/Text.h"
#include "publisher/framework/Subject.h"
#include "publisher/localization/LocalizedViewBase.h"

namespace OrvendellGames::Localization {

class LocalizedView : public LocalizedViewBase {
    PQ_COMPONENT(LocalizedView)
public:
    using TextCallback = std::function<void(bool init, std::string text)>;

    LocalizedView() = default;
    // A copy keeps the texts set in the editor and starts with no subjects.
    LocalizedView(const LocalizedView& other) : LocalizedViewBase(other), localizedTexts(other.localizedTexts) {}

    Engine::Dictionary<std::string, Engine::Ref<Engine::Text>> localizedTexts;

    void Reflect(Engine::Visitor& v) override { v.Field("localizedTexts", localizedTexts); }

    // A subject for the key, first valued with the localizer's text (empty when none); a given
    // callback is subscribed at once. A key that already has one is refused with a warning.
    void Set(const std::string& key, TextCallback callback = nullptr);
    // The subscription's token (empty when the key has no subject).
    Engine::EventToken Subscribe(const std::string& key, TextCallback callback);
    void Unsubscribe(const std::string& key, Engine::EventToken token);
    void Remove(const std::string& key);
    // The key's current text, or null.
    const std::string* Current(const std::string& key) const;

    void OnLanguageChange() override;
    void OnFontChange(std::shared_ptr<Engine::Font> newFont) override;

protected:
    void Initialize() override;

private:
    void TakeMainService();

    Engine::Dictionary<std::string, std::shared_ptr<Tinkwell::Utilities::Subject<std::string>>> _subjects;
};

}  // namespace OrvendellGames::Localization
