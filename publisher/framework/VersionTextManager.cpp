/*
 * Fills a text label once on Awake with the application version and, if the asset loads, a
 * shortened commit hash; UpdateVersionText can be called again to rebuild it.
 */
#include "publisher/framework/VersionTextManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/TextAsset.h"

namespace OrvendellGames::GameUtilities::Behaviours {

void VersionTextManager::Reflect(Engine::Visitor& v) {
    v.Field("_versionText", _versionText);
    v.Field("_commitHashSizeLimit", _commitHashSizeLimit);
}

void VersionTextManager::Awake() {
    // The label on the same object unless one was set.
    if (!_versionText) _versionText = Engine::Ref<Engine::Text>(gameObject()->GetComponent<Engine::Text>());
    UpdateVersionText();
}

void VersionTextManager::UpdateVersionText() {
    Engine::Text* label = _versionText.Get();
    // Without a label there is nothing to fill, so the asset is not loaded either.
    if (label == nullptr) return;
    std::string text = "v" + Engine::Application::version;
    if (auto hash = Engine::Resources::Load<Engine::TextAsset>("commit_hash")) {
        text += "-";
        // substr stops at the end of the text, so a hash shorter than the limit is shown whole.
        text += hash->text.substr(0, _commitHashSizeLimit);
    }
    label->text = text;
}

}  // namespace OrvendellGames::GameUtilities::Behaviours
