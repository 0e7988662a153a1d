/*
 * Fills in and animates a chapter offer, then leads to the chapter list or back to the level. Its
 * creator calls Appear, which finds the chapter for the current level and plays the scale-in; the
 * end of that sequence raises the manager's event and takes the input lock. Both exits destroy the
 * popup. ClosePopup releases the lock itself, while OpenQuizPanel leaves it on for the list, whose
 * HidePanel releases it.
 */
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/text/CaseMapping.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TransformTweens.h"
#include "game/Scripts/Data/PlayerData.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaLevelRoad.h"

namespace PelliquinStudio::TriviaQuizSystem {

void TriviaQuizPopup::Awake() {
    if (!triviaQuizLevelConfig) triviaQuizLevelConfig = Engine::Resources::LoadConfig<TriviaQuizLevelConfig>();
}

void TriviaQuizPopup::OnEnable() { Listen(true); }
void TriviaQuizPopup::OnDisable() { Listen(false); }

void TriviaQuizPopup::Listen(bool listen) {
    Engine::ListenToClicks(this, listen,
                           {{closeButton, &TriviaQuizPopup::ClosePopup}, {continueButton, &TriviaQuizPopup::OpenQuizPanel}});
}

void TriviaQuizPopup::Appear() {
    const int level = Scripts::Data::PlayerData::CurrentLevelId();
    if (triviaQuizLevelConfig) {
        for (const LevelData& entry : triviaQuizLevelConfig->LevelData()) {
            // The first entry for this level decides and ends the search, even if its content is
            // not found; picture and title then stay as the template has them.
            if (entry.popupTargetLevel != level) continue;
            if (auto content = triviaQuizLevelConfig->FindContent(entry.dataID)) {
                if (Engine::Image* frame = frameImage.Get(); frame && content->Thumbnail(0)) frame->sprite = content->Thumbnail(0);
                if (TextHandler* header = headerTextHandler.Get())
                    header->SetText(Engine::CaseMapping::ToUpper(TextHandler::Localized(content->localizedTitle),
                                                                 Scripts::LocalizationManager::GetActiveLanguageCode()));
            }
            break;
        }
    }
    if (TextHandler* description = descriptionTextHandler.Get()) description->SetMinMaxForLegacy();
    Engine::Transform* frame = frameTransform.Get();
    // With no frame assigned, the popup scales as a whole.
    if (!frame) frame = transform();
    // Set before the sequence starts, so the frame grows from 0.5 to 1; OutBack carries it a
    // little past 1 before it settles.
    frame->SetLocalScale({kStartScale, kStartScale, kStartScale});
    // The whole sequence belongs to the popup: destroyed before it is in, nothing of it runs on.
    Engine::DOTween::Sequence()
        .Append(Engine::DOScale(frame, 1.0f, kAppearDuration).SetEase(Engine::Ease::OutBack))
        .AppendCallback([] {
            // The callback captures nothing and looks the manager up when it runs, 0.3 s after the
            // start.
            Scripts::GameManager* hub = Scripts::GameManager::Instance();
            if (TriviaQuizManager* trivia = hub ? hub->TriviaQuizManager.Get() : nullptr)
                Scripts::EventManager::RaiseIfHeard(trivia->OnQuizPopupAppeared);
            TriviaLevelRoad::SetInputLockInLevel(true);
        })
        .SetTarget(this);
}

void TriviaQuizPopup::OpenQuizPanel() {
    TriviaQuizContentPanel* list = TriviaLevelRoad::ContentPanel();
    // A list that is already open is left alone, since showing it again would destroy and rebuild
    // its cards. The false below asks for the animated scroll with the pulse.
    if (list && !list->isPanelShown) {
        list->ShowPanel();
        list->GoToActiveCardNormalizedPosition(false);
    }
    Engine::Destroy(gameObject());
}

void TriviaQuizPopup::ClosePopup() {
    TriviaLevelRoad::SetInputLockInLevel(false);
    Engine::Destroy(gameObject());
}

}  // namespace PelliquinStudio::TriviaQuizSystem
