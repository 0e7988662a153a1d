/*
 * Checks how an amount is written out, then how a built game scene reacts when diamonds are won or
 * lost. The format cases need no scene. The others change the total through the hub's event
 * manager, the diamond manager or the panel, let game time pass with Play, and read back the
 * stored total, the counter text and the state of the panel's objects. The total and what is shown
 * are checked apart, because the stored value changes at once while the display catches up over
 * time.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Managers/DiamondManager.h"
#include "game/Scripts/Managers/EventManager.h"
#include "game/Scripts/Managers/UIManager.h"
#include "game/Scripts/UI/AmountDisplay.h"
#include "game/Scripts/UI/DiamondPanel.h"
#include "tests/game/GameFixture.h"

namespace {

using namespace PelliquinStudio::Scripts;

struct FormatCase {
    int amount;
    std::string shown;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.amount; }

class AmountFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(AmountFormatTest, GroupsEveryThreeDigitsAndShowsZeroAsNothing) {
    EXPECT_EQ(AmountDisplay::Formatted(GetParam().amount), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Amounts, AmountFormatTest,
                         testing::Values(FormatCase{0, ""}, FormatCase{5, "5"}, FormatCase{999, "999"}, FormatCase{1005, "1,005"},
                                         FormatCase{1234567, "1,234,567"}, FormatCase{-3, "-3"}, FormatCase{-4200, "-4,200"}),
                         [](const auto& info) {
                             // Test names cannot hold a minus sign, so -4200 becomes Minus4200
                             // while 999 stays 999.
                             const int a = info.param.amount;
                             return (a < 0 ? "Minus" : "") + std::to_string(a < 0 ? -a : a);
                         });

class DiamondsTest : public GameTesting::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartLocalization("en");
        hub = BuildGameScene();
        // A fatal failure in SetUp keeps the test body from running, so the tests use these
        // pointers without null checks.
        ASSERT_TRUE(hub);
        diamonds = hub->DiamondManager.Get();
        panel = hub->UIManager->diamondPanel.Get();
        ASSERT_TRUE(diamonds && panel);
    }
    std::string Counter() const { return panel->amountDisplay->textComp->text; }
    Engine::Text* Neg() const { return panel->negDisplay.Get(); }

    GameManager* hub = nullptr;
    DiamondManager* diamonds = nullptr;
    DiamondPanel* panel = nullptr;
};

TEST_F(DiamondsTest, NothingGrantsDiamondsSoThePanelStaysInactiveAtZero) {
    Play(1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(DiamondManager::DiamondAmount(), 0);
    EXPECT_FALSE(Neg()->gameObject()->activeSelf());
}

TEST_F(DiamondsTest, AddingWithoutAnimationStoresAndShowsEachTotal) {
    hub->EventManager->AddDiamond(5, false, false);
    // The default of -1 tells a missing key from a stored zero.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("DiamondAmount", -1), 5);
    EXPECT_EQ(Counter(), "5");
    hub->EventManager->AddDiamond(1000, false, false);
    EXPECT_EQ(DiamondManager::DiamondAmount(), 1005);
    EXPECT_EQ(Counter(), "1,005");
    // This replaces the total instead of adding to it: 1005 becomes 0, which the counter shows as
    // empty text.
    diamonds->SetTotalAmount(0);
    EXPECT_EQ(Counter(), "");
}

TEST_F(DiamondsTest, ACountedLossIsStoredAtOnceWhileTheCounterCountsDownAndTheLossFloatsUp) {
    diamonds->SetTotalAmount(10);
    // Taken before the loss is played, since the animation moves this transform; the sideways
    // position is compared with it at the end.
    const Engine::Vector3 start = Neg()->transform()->localPosition();
    EXPECT_LT(start.y, DiamondPanel::kNegRise) << "the loss starts below where it rises to";
    hub->EventManager->AddDiamond(-3, true, false);
    EXPECT_EQ(DiamondManager::DiamondAmount(), 7) << "stored once, at the start";
    Play(0.6);
    // Strictly between 7 and 10 means 8 or 9 is on show partway through the count.
    const int shown = std::stoi(Counter());
    EXPECT_GT(shown, 7);
    EXPECT_LT(shown, 10);
    EXPECT_EQ(DiamondManager::DiamondAmount(), 7) << "the count moves only the counter";
    EXPECT_TRUE(Neg()->gameObject()->activeSelf());
    EXPECT_EQ(Neg()->text, "-3");
    Play(0.8);
    EXPECT_EQ(Counter(), "7");
    // 0.6 + 0.8 + 0.7 puts this 2.1 seconds after the loss, when the rise is over and the text
    // hidden.
    Play(0.7);
    EXPECT_FLOAT_EQ(Neg()->transform()->localPosition().y, DiamondPanel::kNegRise);
    EXPECT_FALSE(Neg()->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Neg()->transform()->localPosition().x, start.x);
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "only the icon burst shows the panel";
}

TEST_F(DiamondsTest, ASecondLossStopsTheFirstOnesRiseAndFadeAlike) {
    panel->PlayNegAnimation(-2);
    Play(1.5);
    panel->PlayNegAnimation(-4);
    EXPECT_FLOAT_EQ(Neg()->transform()->localPosition().y, panel->negDisplayIniPos.y) << "back at its place";
    EXPECT_FLOAT_EQ(Neg()->color.a, 0);
    Play(0.7);  // the first rise would have ended and hidden it by now
    EXPECT_TRUE(Neg()->gameObject()->activeSelf());
    EXPECT_EQ(Neg()->text, "-4");
    EXPECT_LT(Neg()->transform()->localPosition().y, DiamondPanel::kNegRise);
    // 0.7 + 1.4 gives the second loss its own full 2.1 seconds.
    Play(1.4);
    EXPECT_FALSE(Neg()->gameObject()->activeSelf());
}

TEST_F(DiamondsTest, TheIconBurstShowsThePanelAndItsIconsFlyHomeAndGo) {
    Engine::Transform* counter = panel->Icon->transform()->parent();
    const int before = counter->childCount();
    // The root's children are counted too, so an icon left there after its flight would be
    // noticed.
    const int rootBefore = panel->transform()->root()->childCount();
    hub->EventManager->AddDiamond(20, false, true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->CanvasGroup()->alpha, 1);
    Play(0.45);
    EXPECT_EQ(counter->childCount(), before + 5) << "five copies beside the icon";
    Play(1.5);
    EXPECT_EQ(counter->childCount(), before) << "each copy goes when it arrives";
    EXPECT_EQ(panel->transform()->root()->childCount(), rootBefore);
    EXPECT_EQ(DiamondManager::DiamondAmount(), 20);
}

}  // namespace
