/*
 * Tells the engine about the game's own types and start-up functions in one call. Component types
 * go to ComponentRegistry, asset types to AssetTypeRegistry, and a few functions to LoadHooks for
 * the phase before a scene loads. The function itself builds no component or asset and runs none
 * of the hooks: it passes types as template arguments and functions by address. It therefore has
 * to be called before that load phase runs, or the hooks come too late for it. The engine's own UI
 * components are not in this list, as RegisterUiComponents handles them.
 */
#include "game/GameRegistration.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/LoadHooks.h"
#include "engine/data/AssetTypeRegistry.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Behaviours/CustomToggle.h"
#include "game/Scripts/Behaviours/LevelBehaviour.h"
#include "game/Scripts/Behaviours/TransitionBehaviour.h"
#include "game/Scripts/Controllers/HintBehaviour.h"
#include "game/Scripts/Controllers/HintUtilityController.h"
#include "game/Scripts/Controllers/InputController.h"
#include "game/Scripts/Data/LevelPackTestAsset.h"
#include "game/Scripts/Data/RemoteConfigAdmost.h"
#include "game/Scripts/Data/SpecialLevelsAsset.h"
#include "game/Scripts/Managers/CameraManager.h"
#include "game/Scripts/Managers/DailyNotificationManager.h"
#include "game/Scripts/Managers/AdvertisementManager.h"
#include "game/Scripts/Managers/AnalyticsManager.h"
#include "game/Scripts/Managers/AudioManager.h"
#include "game/Scripts/Managers/DiamondManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InAppNotificationManager.h"
#include "game/Scripts/Managers/LevelAddressManager.h"
#include "game/Scripts/Managers/LevelManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/Managers/RemoteConfigManager.h"
#include "game/Scripts/Managers/SpecialLevelManager.h"
#include "game/Scripts/Managers/TimeManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionButtonsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionLevelsContainerData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Data/DecisionProgressBarAssetData.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsCanvasController.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsEventsHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/DecisionLevelsManager.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionButton.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsProgressBar.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionLevelsPromptHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/DecisionsLevelTutorialHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Level/SkinCompleteButtonHandler.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsFailPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsGameOverPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsOfferPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/DecisionLevelsWinPanel.h"
#include "game/Scripts/DecisionLevelSystem/Scripts/Panels/TransitionPanel.h"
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
#include "game/Scripts/UI/AmountDisplay.h"
#include "game/Scripts/UI/BossLevelOfferPanel.h"
#include "game/Scripts/UI/CrossPromoPanel.h"
#include "game/Scripts/UI/DiamondPanel.h"
#include "game/Scripts/UI/FinishPanel.h"
#include "game/Scripts/UI/HudPanel.h"
#include "game/Scripts/UI/InGamePanel.h"
#include "game/Scripts/UI/ImprovedScrollView.h"
#include "game/Scripts/UI/Init.h"
#include "game/Scripts/UI/MechanicBar.h"
#include "game/Scripts/UI/InitSceneSplash.h"
#include "game/Scripts/UI/LocalizeTextHandler.h"
#include "game/Scripts/UI/RateUsPanel.h"
#include "game/Scripts/UI/SpecialLevelButton.h"
#include "game/Scripts/UI/SpecialLevelFinishPanel.h"
#include "game/Scripts/UI/SpecialLevelPanel.h"
#include "game/Scripts/UI/SpecialLevelPanelElement.h"
#include "game/Scripts/UI/SpecialLevelProgressBar.h"
#include "game/Scripts/UI/AdsNotReadyPanel.h"
#include "game/Scripts/UI/LanguagePanel.h"
#include "game/Scripts/UI/MainMenuPanel.h"
#include "game/Scripts/UI/MoviePanel.h"
#include "game/Scripts/UI/SettingsPanel.h"
#include "game/Scripts/UI/StarPanel.h"
#include "game/Scripts/Utilities/AdPlacement/DrawLineRendererEditorScript.h"
#include "game/Scripts/Utilities/AdPlacement/GadsmeCustomInteraction.h"
#include "game/Scripts/Utilities/LevelCreator.h"
#include "game/Scripts/Utilities/AnimationWrapper.h"
#include "game/Scripts/Utilities/DebugOptions.h"
#include "game/Scripts/Utilities/EffectWrapper.h"
#include "game/Scripts/Utilities/InternetConnectionChecker.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/DrawMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/FindDifferenceMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/TapMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/TapRotateMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/XrayMechanic.h"
#include "game/Scripts/Utilities/MechanicWrapper.h"
#include "game/Scripts/Utilities/MultiStepMechanicWrapper.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/CompletionBoxUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/DragTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/DrawTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/FindDifferencesTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapRotateTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/TapTriggerUtility.h"
#include "game/Scripts/Utilities/TriggerEntryUtilities/XrayTriggerUtility.h"
#include "game/TimeEvent/Scripts/TimeEventCompletePage.h"
#include "game/TimeEvent/Scripts/TimeEventFailPage.h"
#include "game/TimeEvent/Scripts/TimeEventInfoPanel.h"
#include "game/TimeEvent/Scripts/TimeEventOfferPage.h"
#include "game/TimeEvent/Scripts/TimeEventPanel.h"
#include "game/TimeEvent/Scripts/TimeLevelEventController.h"
#include "game/Tools/Billboard.h"
#include "game/Tools/DeveloperTools/DeveloperTools.h"
#include "game/Tools/FloatingSprites.h"
#include "game/Tools/StepActionComponent.h"
#include "game/Scripts/Utilities/MechanicUtilities/DragEraseMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/EraseMechanic.h"
#include "game/Scripts/Utilities/MechanicUtilities/TileMechanicUtility.h"
#include "game/scratchsurface/EraseProgress.h"
#include "game/scratchsurface/ScratchCard.h"
#include "game/scratchsurface/ScratchCardManager.h"

namespace PelliquinStudio {

// Adding a component takes two edits, an include above and a Register line here. Adding an asset
// type is the same, except that its line belongs with the AssetTypeRegistry calls further down.
// Class names are resolved from this namespace outwards, which is why some entries carry a long
// qualifier and others none.
void RegisterGame() {
    using Engine::ComponentRegistry;
    // Components, by folder.
    ComponentRegistry::Register<Scripts::CustomButton>();
    ComponentRegistry::Register<Scripts::CustomToggle>();
    ComponentRegistry::Register<Scripts::LevelBehaviour>();
    ComponentRegistry::Register<Scripts::TransitionBehaviour>();
    // Namespaces do not follow folders. HintBehaviour and HintUtilityController both come from the
    // Controllers folder, yet only the first lives in a Controllers namespace. Take the qualifier
    // from the class's declaration, not from its include path.
    ComponentRegistry::Register<Scripts::Controllers::HintBehaviour>();
    ComponentRegistry::Register<Scripts::HintUtilityController>();
    ComponentRegistry::Register<Scripts::InputController>();
    // The managers start here and run to InAppNotificationManager. Each header included from the
    // Managers folder has its line in this stretch, so a new manager belongs here too. These lines
    // make the types known and do not start any manager.
    ComponentRegistry::Register<Scripts::GameManager>();
    ComponentRegistry::Register<Scripts::AudioManager>();
    ComponentRegistry::Register<Scripts::AnalyticsManager>();
    ComponentRegistry::Register<Scripts::AdvertisementManager>();
    ComponentRegistry::Register<Scripts::EventManager>();
    ComponentRegistry::Register<Scripts::LevelAddressManager>();
    ComponentRegistry::Register<Scripts::LevelManager>();
    ComponentRegistry::Register<Scripts::UIManager>();
    ComponentRegistry::Register<Scripts::LocalizationManager>();
    ComponentRegistry::Register<Scripts::RemoteConfigManager>();
    ComponentRegistry::Register<Scripts::CameraManager>();
    ComponentRegistry::Register<Scripts::TimeManager>();
    ComponentRegistry::Register<Scripts::DailyNotificationManager>();
    ComponentRegistry::Register<Scripts::SpecialLevelManager>();
    ComponentRegistry::Register<Scripts::DiamondManager>();
    ComponentRegistry::Register<Scripts::InAppNotificationManager>();
    // The first part of the UI folder. The rest of its panels come further down, from RateUsPanel
    // on, and ImprovedScrollView stands apart after the tools. Search for the class name before
    // adding a UI entry, so that it does not end up listed twice.
    ComponentRegistry::Register<Scripts::InitSceneSplash>();
    ComponentRegistry::Register<Scripts::Init>();
    ComponentRegistry::Register<Scripts::LocalizeTextHandler>();
    ComponentRegistry::Register<Scripts::SpecialLevelPanel>();
    ComponentRegistry::Register<Scripts::SpecialLevelFinishPanel>();
    ComponentRegistry::Register<Scripts::SpecialLevelPanelElement>();
    ComponentRegistry::Register<Scripts::SpecialLevelProgressBar>();
    ComponentRegistry::Register<Scripts::SpecialLevelButton>();
    ComponentRegistry::Register<Scripts::DiamondPanel>();
    ComponentRegistry::Register<Scripts::CrossPromoPanel>();
    ComponentRegistry::Register<Scripts::AmountDisplay>();
    ComponentRegistry::Register<Scripts::Utilities::MechanicWrapper>();
    ComponentRegistry::Register<Scripts::Utilities::AnimationWrapper>();
    ComponentRegistry::Register<Scripts::Utilities::EffectWrapper>();
    // Written without a qualifier although its header sits in the same folder as MechanicWrapper,
    // which needs Scripts::Utilities. The class is declared in a different namespace from its
    // neighbours, so copying their prefix would not compile.
    ComponentRegistry::Register<MultiStepMechanicWrapper>();
    // From here on, mechanics and their trigger utilities are listed close together. They are
    // separate component types, so each half needs its own line: TapMechanic goes with
    // TapTriggerUtility, TapRotateMechanic with TapRotateTriggerUtility, and the find-difference,
    // drag, X-ray and draw mechanics follow the same pattern.
    ComponentRegistry::Register<Scripts::Utilities::MechanicUtilities::TapMechanic>();
    ComponentRegistry::Register<Scripts::Utilities::MechanicUtilities::TapRotateMechanic>();
    ComponentRegistry::Register<Scripts::Utilities::MechanicUtilities::FindDifferenceMechanic>();
    ComponentRegistry::Register<Scripts::Utilities::TriggerEntryUtilities::TapTriggerUtility>();
    ComponentRegistry::Register<TapRotateTriggerUtility>();
    ComponentRegistry::Register<FindDifferencesTriggerUtility>();
    // This group mixes unqualified names with fully qualified ones from the same folders.
    // DragMechanic and TapMechanic, for example, share a folder but not a namespace.
    ComponentRegistry::Register<DragMechanic>();
    ComponentRegistry::Register<DragTriggerUtility>();
    ComponentRegistry::Register<CompletionBoxUtility>();
    ComponentRegistry::Register<XrayMechanic>();
    ComponentRegistry::Register<XrayTriggerUtility>();
    ComponentRegistry::Register<Scripts::Utilities::MechanicUtilities::DrawMechanic>();
    ComponentRegistry::Register<Scripts::Utilities::TriggerEntryUtilities::DrawTriggerUtility>();
    // No header in the list above carries this class's name, so its declaration arrives through a
    // header named after something else. The same goes for MaskMain, TileBarUtility,
    // TileTriggerUtility and MechanicBarLight below. Before removing an include that seems to have
    // no entry, check which types it brings in.
    ComponentRegistry::Register<DrawLineScratch>();
    ComponentRegistry::Register<Scripts::Utilities::AdPlacement::GadsmeCustomInteraction>();
    // Registered like the rest, with no build condition around it, so the type is known in every
    // build that contains this function.
    ComponentRegistry::Register<DrawLineRendererEditorScript>();
    ComponentRegistry::Register<Scripts::Utilities::LevelCreator>();
    ComponentRegistry::Register<MaskMain>();
    ComponentRegistry::Register<Scripts::Utilities::MechanicUtilities::EraseMechanic>();
    ComponentRegistry::Register<Scripts::Utilities::MechanicUtilities::DragEraseMechanic>();
    // The three scratch-surface components have a top-level folder of their own, outside Scripts,
    // and are named here without a qualifier. The erase mechanics just above are in the mechanic
    // utilities namespace instead.
    ComponentRegistry::Register<ScratchCardManager>();
    ComponentRegistry::Register<ScratchCard>();
    ComponentRegistry::Register<EraseProgress>();
    // The tile entries belong together: a mechanic utility, a bar and a trigger. Only the trigger
    // is in the trigger utilities namespace, and of the three only TileMechanicUtility has a
    // header of its own name above.
    ComponentRegistry::Register<TileMechanicUtility>();
    ComponentRegistry::Register<TileBarUtility>();
    ComponentRegistry::Register<Scripts::Utilities::TriggerEntryUtilities::TileTriggerUtility>();
    // The second part of the UI folder, continuing the panels begun with InitSceneSplash. All of
    // these are directly in the Scripts namespace.
    ComponentRegistry::Register<Scripts::RateUsPanel>();
    ComponentRegistry::Register<Scripts::MoviePanel>();
    ComponentRegistry::Register<Scripts::MainMenuPanel>();
    ComponentRegistry::Register<Scripts::FinishPanel>();
    ComponentRegistry::Register<Scripts::BossLevelOfferPanel>();
    ComponentRegistry::Register<Scripts::SettingsPanel>();
    ComponentRegistry::Register<Scripts::LanguagePanel>();
    ComponentRegistry::Register<Scripts::AdsNotReadyPanel>();
    ComponentRegistry::Register<Scripts::InGamePanel>();
    ComponentRegistry::Register<Scripts::HudPanel>();
    ComponentRegistry::Register<Scripts::MechanicBar>();
    // A separate type from MechanicBar, so registering MechanicBar does not cover it.
    ComponentRegistry::Register<Scripts::MechanicBarLight>();
    ComponentRegistry::Register<Scripts::StarPanel>();
    ComponentRegistry::Register<Scripts::InternetConnectionChecker>();
    // The time event classes come from a TimeEvent folder beside the main Scripts folder, but
    // share the plain Scripts namespace with the panels above. The controller and its pages are
    // all components and each needs an entry.
    ComponentRegistry::Register<Scripts::TimeLevelEventController>();
    ComponentRegistry::Register<Scripts::TimeEventPanel>();
    ComponentRegistry::Register<Scripts::TimeEventOfferPage>();
    ComponentRegistry::Register<Scripts::TimeEventCompletePage>();
    ComponentRegistry::Register<Scripts::TimeEventFailPage>();
    ComponentRegistry::Register<Scripts::TimeEventInfoPanel>();
    // General tools, in a Tools namespace that sits beside Scripts and not inside it.
    ComponentRegistry::Register<Tools::StepActionComponent>();
    ComponentRegistry::Register<Tools::FloatingSprites>();
    ComponentRegistry::Register<Tools::Billboard>();
    // This type and the two after it have no header of their own name in the include list, so they
    // too depend on an include that is named differently.
    ComponentRegistry::Register<Tools::DebugShapesFromEveryWhereManager>();
    ComponentRegistry::Register<Tools::Origin>();
    ComponentRegistry::Register<Tools::ShowNormals>();
    ComponentRegistry::Register<Scripts::ImprovedScrollView>();
    {
        using namespace TriviaQuizSystem;
        // The using directive holds only up to the closing brace. Keeping each subsystem in its
        // own block lets the entries use short names, while general ones such as TextHandler or
        // TransitionPanel stay out of the rest of the function.
        ComponentRegistry::Register<TriviaQuizManager>();
        ComponentRegistry::Register<TriviaQuizCardController>();
        ComponentRegistry::Register<TriviaQuizPage>();
        ComponentRegistry::Register<TriviaQuizToggle>();
        ComponentRegistry::Register<ToggleColorChanger>();
        ComponentRegistry::Register<TextHandler>();
        // These four handlers are distinct component types, two for the controller and two for the
        // page. None has a header of its own name above, so they rely on the subsystem's other
        // includes.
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
    {
        using namespace Scripts::DecisionLevelSystem::Scripts;
        // The directive for this block names Scripts twice because the subsystem has a Scripts
        // namespace nested inside its own, below the outer one. Both levels are needed to reach
        // these classes.
        ComponentRegistry::Register<DecisionLevelsManager>();
        ComponentRegistry::Register<DecisionLevelsEventsHandler>();
        ComponentRegistry::Register<DecisionLevelsCanvasController>();
        ComponentRegistry::Register<DecisionLevelsOfferPanel>();
        ComponentRegistry::Register<DecisionLevelsFailPanel>();
        ComponentRegistry::Register<DecisionLevelsGameOverPanel>();
        ComponentRegistry::Register<DecisionLevelsWinPanel>();
        ComponentRegistry::Register<TransitionPanel>();
        // DecisionsLevelBase and DecisionsLevel are registered as two types. Only the second has a
        // header of its own name in the list above.
        ComponentRegistry::Register<DecisionsLevelBase>();
        ComponentRegistry::Register<DecisionsLevel>();
        ComponentRegistry::Register<DecisionButton>();
        ComponentRegistry::Register<SkinCompleteButtonHandler>();
        ComponentRegistry::Register<DecisionLevelsProgressBar>();
        ComponentRegistry::Register<DecisionLevelsPromptHandler>();
        ComponentRegistry::Register<DecisionsLevelTutorialHandler>();
    }
    // The game's own asset types.
    Engine::AssetTypeRegistry::Register<Scripts::Data::LevelPackTestAsset>();
    // Assets go to a registry separate from the components, so a line among the ComponentRegistry
    // calls would not stand in for one here. BossLevelAsset has no header of its own name above
    // either.
    Engine::AssetTypeRegistry::Register<Scripts::Data::BossLevelAsset>();
    Engine::AssetTypeRegistry::Register<TriviaQuizSystem::TriviaQuizDataAsset>();
    Engine::AssetTypeRegistry::Register<Scripts::Data::SpecialLevelsAsset>();
    // The full path is spelled out again because the using directive for this namespace ended with
    // the block above.
    Engine::AssetTypeRegistry::Register<Scripts::DecisionLevelSystem::Scripts::DecisionLevelsAssetData>();
    Engine::AssetTypeRegistry::Register<Scripts::DecisionLevelSystem::Scripts::DecisionButtonsAssetData>();
    Engine::AssetTypeRegistry::Register<Scripts::DecisionLevelSystem::Scripts::DecisionProgressBarAssetData>();
    // Each hook is registered with three things: the phase, a key constant kept by the class that
    // owns the hook, and the function's address. There are no parentheses after the function name,
    // so nothing runs at this point. No object is passed along either, so a hook cannot count on
    // an instance of its class being supplied from here.
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, Scripts::DebugOptions::kCreateHook,
                                &Scripts::DebugOptions::Create);
    // TriviaQuizLevelConfig is included for this hook alone and appears in neither registry.
    // Deleting the line would leave the quiz configuration without its step of registering with
    // remote configuration before the scene loads.
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, TriviaQuizSystem::TriviaQuizLevelConfig::kLoadHook,
                                &TriviaQuizSystem::TriviaQuizLevelConfig::RegisterWithRemoteConfiguration);
    // The same arrangement as the quiz hook, for the decision levels' container data. That class
    // too is in neither registry, unlike the decision asset types registered above.
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad,
                                Scripts::DecisionLevelSystem::Scripts::DecisionLevelsContainerData::kLoadHook,
                                &Scripts::DecisionLevelSystem::Scripts::DecisionLevelsContainerData::RegisterWithRemoteConfiguration);
    // RateUsPanel is the one hook owner that is also registered as a component. The two entries
    // are independent: the component entry makes the panel type known, while this one names a
    // function to run before the scene loads, without a panel being passed to it.
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, Scripts::RateUsPanel::kUseGamePromptHook,
                                &Scripts::RateUsPanel::UseGamePrompt);
    // Before remote configuration starts, so it binds the game's remote values.
    Engine::LoadHooks::Register(Engine::LoadPhase::BeforeSceneLoad, Scripts::Data::RemoteConfigAdmost::kRegisterHook,
                                &Scripts::Data::RemoteConfigAdmost::RegisterRemote);
}

}  // namespace PelliquinStudio
