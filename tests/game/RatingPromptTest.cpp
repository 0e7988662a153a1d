/*
 * Checks the texts of the shipped rating prompt and its link to the rating module. The prompt
 * takes its texts from the game scene's localization in its first frame, so localization and scene
 * must exist before it is created, and a test steps one frame before reading it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LocalizationManager.h"
#include "game/Scripts/UI/RateUsPanel.h"
#include "publisher/rating/Ardelle.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;

class RatingPromptTest : public GameTesting::GameFixture {};

TEST_F(RatingPromptTest, TheGamesPromptFillsItsTextsOnceInTheActiveLanguage) {
    StartLocalization("tr");
    GameManager* hub = BuildGameScene();
    ASSERT_TRUE(hub);
    Engine::GameObject* prompt = InstantiateShipped(RateUsPanel::kPromptPath);
    ASSERT_TRUE(prompt);
    auto* panel = prompt->GetComponent<RateUsPanel>();
    ASSERT_TRUE(panel);
    Step(kFrame);
    EXPECT_EQ(panel->_titleText->text, "Pelliquin Puzzle'ı beğendin mi?");
    EXPECT_EQ(panel->_subTitleText->text, "Puanın daha fazla bulmaca yapmamıza yardım eder.");
    EXPECT_EQ(panel->_rateButtonText->text, "Bizi değerlendir");
    EXPECT_TRUE(panel->_titleText->supportRichText);
    // The language changes after the prompt was filled, and its button must keep the Turkish text.
    hub->LocalizationManager->ChangeLanguage("en");
    EXPECT_EQ(panel->_rateButtonText->text, "Bizi değerlendir") << "filled once, as it opens";
}

// Localization runs here but no scene is built, so the prompt has no hub to ask. It keeps its
// texts and logs a warning.
TEST_F(RatingPromptTest, OutsideTheGameSceneThePromptKeepsItsOwnTexts) {
    StartLocalization("en");
    Engine::GameObject* prompt = InstantiateShipped(RateUsPanel::kPromptPath);
    ASSERT_TRUE(prompt);
    // Taken before the first frame, so any overwriting in that frame would show.
    const std::string authored = prompt->GetComponent<RateUsPanel>()->_titleText->text;
    Step(kFrame);
    EXPECT_EQ(prompt->GetComponent<RateUsPanel>()->_titleText->text, authored);
    EXPECT_TRUE(Engine::Log::Contains("there is no game scene", Engine::LogType::Warning));
}

TEST_F(RatingPromptTest, TheBootMakesItTheRatingModulesPrompt) {
    ASSERT_TRUE(BootGame().Ok());
    auto config = OrvendellGames::ArdelleModule::Ardelle::Config();
    ASSERT_TRUE(config);
    // Each step is asserted because the next one dereferences it.
    ASSERT_TRUE(config->promptTemplate);
    ASSERT_TRUE(config->promptTemplate->Root());
    EXPECT_EQ(config->promptTemplate->Root()->name, "RateUsPrompt");
}

}  // namespace
