#include "game/GameRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LoadHooks.h"
#include "engine/data/AssetTypeRegistry.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Behaviours/CustomToggle.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Card/TriviaQuizCardController.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizDataAsset.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Data/TriviaQuizLevelConfig.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/ToggleColorChanger.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizPage.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Page/TriviaQuizToggle.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizContentPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizFailPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPanelButton.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizPopup.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Panels/TriviaQuizWinPanel.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/TriviaQuizManager.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TextHandler.h"
#include "game/Scripts/TriviaQuizSystem/Scripts/Utilities/TriviaQuizControllerUIHandler.h"
#include "game/Scripts/UI/ImprovedScrollView.h"
#include "game/Scripts/UI/Init.h"
#include "game/Scripts/UI/InitSceneSplash.h"
#include "game/Scripts/UI/LocalizeTextHandler.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/Tools/Billboard.h"
#include "game/Tools/DeveloperTools/DeveloperTools.h"
#include "game/Tools/FloatingSprites.h"
#include "game/Tools/StepActionComponent.h"

namespace PelliquinStudio {

void RegisterGame() {
    using Engine::ComponentRegistry;
    // Components, by folder.
    ComponentRegistry::Register<Scripts::CustomButton>();
    ComponentRegistry::Register<Scripts::CustomToggle>();
    ComponentRegistry::Register<Scripts::GameManager>();
    ComponentRegistry::Register<Scripts::EventManager>();
    ComponentRegistry::Register<Scripts::UIManager>();
    ComponentRegistry::Register<Scripts::LocalizationManager>();
    ComponentRegistry::Register<Scripts::InitSceneSplash>();
    ComponentRegistry::Register<Scripts::Init>();
    ComponentRegistry::Register<Scripts::LocalizeTextHandler>();
    ComponentRegistry::Register<Tools::StepActionComponent>();
    ComponentRegistry::Register<Tools::FloatingSprites>();
    ComponentRegistry::Register<Tools::Billboard>();
    ComponentRegistry::Register<Tools::DebugShapesFromEveryWhereManager>();
    ComponentRegistry::Register<Tools::Origin>();
    ComponentRegistry::Register<Tools::ShowNormals>();
    ComponentRegistry::Register<Scripts::ImprovedScrollView>();
    {
        using namespace TriviaQuizSystem;
        ComponentRegistry::Register<TriviaQuizManager>();
        ComponentRegistry::Register<TriviaQuizCardController>();
        ComponentRegistry::Register<TriviaQuizPage>();
        ComponentRegistry::Register<TriviaQuizToggle>();
        ComponentRegistry::Register<ToggleColorChanger>();
        ComponentRegistry::Register<TextHandler>();
        ComponentRegistry::Register<TriviaQuizControllerChapterHandler>();
        ComponentRegistry::Register<TriviaQuizControllerInfoHandler>();
        ComponentRegistry::Register<TriviaQuizPageChapterHandler>();
        ComponentRegistry::Register<TriviaQuizPageIndicatorHandler>();
        ComponentRegistry::Register<TriviaQuizContentPanel>();
        ComponentRegistry::Register<TriviaQuizPanelButton>();
        ComponentRegistry::Register<TriviaQuizPopup>();
        ComponentRegistry::Register<TriviaQuizFailPanel>();
        ComponentRegistry::Register<TriviaQuizWinPanel>();
    }
    // The game's own asset types.
    Engine::AssetTypeRegistry::Register<TriviaQuizSystem::TriviaQuizDataAsset>();
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, Scripts::DebugOptions::kCreateHook,
                                &Scripts::DebugOptions::Create);
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, TriviaQuizSystem::TriviaQuizLevelConfig::kLoadHook,
                                &TriviaQuizSystem::TriviaQuizLevelConfig::RegisterWithRemoteConfiguration);
}

}  // namespace PelliquinStudio
