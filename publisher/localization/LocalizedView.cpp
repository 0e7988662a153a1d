/*
 * Keeps one observable text per key and refreshes them when the language changes. Initialize ties
 * the listed text components to their keys through Set, and other code can follow the same keys
 * with Subscribe. OnLanguageChange pushes new texts into the subjects, whose subscribers then
 * update what is shown.
 */
#include "publisher/localization/LocalizedView.h"

#include "publisher/framework/Extensions.h"
#include "publisher/localization/Globrin.h"

namespace OrvendellGames::Localization {

// Asks again only while no service is held, so a view set up before the service was registered can
// still pick it up later.
void LocalizedView::TakeMainService() {
    if (!localizer) localizer = Globrin::MainService();
}

void LocalizedView::Initialize() {
    localizer = Globrin::MainService();
    for (const auto& [key, text] : localizedTexts) {
        Engine::Ref<Engine::Text> target = text;
        // The callback holds a Ref and resolves it on each call, so a text component that is gone
        // by then is skipped.
        Set(key, [target](bool, std::string value) {
            if (Engine::Text* t = target.Get()) t->text = std::move(value);
        });
    }
}

void LocalizedView::Set(const std::string& key, TextCallback callback) {
    // The first subject stays with its subscribers, and the callback passed with a repeated key is
    // not attached.
    if (_subjects.ContainsKey(key)) {
        Utilities::Extensions::Warn(this, key + " already exists.");
        return;
    }
    TakeMainService();
    // With no service yet, the subject starts with empty text and can be filled by a later
    // OnLanguageChange.
    auto subject = std::make_shared<Tinkwell::Utilities::Subject<std::string>>(localizer ? localizer->Get(key, "")
                                                                                         : std::string());
    _subjects.TryAdd(key, subject);
    if (callback) subject->Subscribe(std::move(callback));
}

Engine::EventToken LocalizedView::Subscribe(const std::string& key, TextCallback callback) {
    auto* subject = _subjects.Find(key);
    if (!subject) {
        Utilities::Extensions::Error(this, key + " does not exist.");
        return {};
    }
    return (*subject)->Subscribe(std::move(callback));
}

void LocalizedView::Unsubscribe(const std::string& key, Engine::EventToken token) {
    auto* subject = _subjects.Find(key);
    if (!subject) {
        Utilities::Extensions::Error(this, key + " does not exist.");
        return;
    }
    (*subject)->Unsubscribe(token);
}

void LocalizedView::Remove(const std::string& key) {
    if (!_subjects.Remove(key)) Utilities::Extensions::Warn(this, key + " does not exist.");
}

// The pointer leads into the subject's own value, so use it before the key is removed; an unknown
// key gives null without a log entry.
const std::string* LocalizedView::Current(const std::string& key) const {
    const auto* subject = _subjects.Find(key);
    return subject ? &(*subject)->Value() : nullptr;
}

void LocalizedView::OnLanguageChange() {
    TakeMainService();
    if (!localizer) return;
    // A copy of the subjects: a subscriber may add or remove keys.
    auto subjects = _subjects;
    std::string text;
    // A key with no text in the new language keeps its previous text instead of going blank.
    for (const auto& [key, subject] : subjects)
        if (localizer->TryGet(key, text)) subject->Value(text);
}

void LocalizedView::OnFontChange(std::shared_ptr<Engine::Font> newFont) {
    for (const auto& [key, text] : localizedTexts)
        if (Engine::Text* t = text.Get()) t->font = newFont;
}

}  // namespace OrvendellGames::Localization
