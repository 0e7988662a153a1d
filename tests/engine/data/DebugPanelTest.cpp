/*
 * Exercises the debug panel from three sides: the order in which it lists options, the text and
 * typed values that pass through an option to a caller's variable, and the containers that feed
 * options in and out. The panel is fetched through Instance(), which gives the service of the
 * current world, so its contents last as long as that world. Getters and setters are lambdas over
 * test locals, which lets a test compare what the option shows with the variable behind it.
 */
#include <gtest/gtest.h>

#include "engine/data/DebugPanel.h"
#include "tests/engine/core/TestWorld.h"

namespace DataTest {
// The values leave a gap, so a conversion that used a name's position instead of its number would
// turn "High" into 1 and fail.
enum class Quality { Low = 0, High = 2 };
}
PQ_ENUM_NAMES(DataTest::Quality, {"Low", 0}, {"High", 2});

namespace DataTest {
using Engine::DebugOption;
using Engine::DebugPanel;
using Engine::OptionContainer;

using DebugPanelTest = EngineTest::WorldTest;

// Keeps the order of the input, so one comparison covers both which options are listed and how
// they are sorted.
std::vector<std::string> Names(const std::vector<std::shared_ptr<DebugOption>>& options) {
    std::vector<std::string> out;
    for (auto& o : options) out.push_back(o->Name());
    return out;
}

// Lower priorities come first, so -5 puts b-first ahead of the two at 0. Those two tie and stay in
// the order they were added, b-late before b-early, which also shows that names do not break ties.
TEST_F(DebugPanelTest, SortsByCategoryThenPriorityThenInsertion) {
    DebugPanel& panel = DebugPanel::Instance();
    EXPECT_FALSE(panel.IsInitialized());
    panel.Initialize();
    EXPECT_TRUE(panel.IsInitialized());
    EXPECT_EQ(&panel, &world->Service<DebugPanel>());
    panel.AddOption(DebugOption::Button("b-late", "Beta", [] {}, 0));
    panel.AddOption(DebugOption::Button("b-first", "Beta", [] {}, -5));
    panel.AddOption(DebugOption::Button("a-one", "Alpha", [] {}, 1));
    panel.AddOption(DebugOption::Button("b-early", "Beta", [] {}, 0));
    panel.AddOption(DebugOption::Button("a-zero", "Alpha", [] {}, 0));
    EXPECT_EQ(Names(panel.Options()), (std::vector<std::string>{"a-zero", "a-one", "b-first", "b-late", "b-early"}));
    EXPECT_EQ(panel.Categories(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(Names(panel.OptionsIn("Alpha")), (std::vector<std::string>{"a-zero", "a-one"}));
}

TEST_F(DebugPanelTest, ValuesThroughGettersAndSetters) {
    // The lambdas below capture these locals by reference, so they must be declared before the
    // cases and outlive them.
    bool sound = true;
    int32_t coins = 10;
    float speed = 1.5f;
    double ratio = 0.25;
    std::string user = "ann";
    Quality quality = Quality::Low;
    std::string seed = "0x1";
    // The text expected from the getter, the text handed to the setter, and the text expected
    // afterwards.
    struct Case {
        std::shared_ptr<DebugOption> option;
        std::string before, input, after;
    };
    std::vector<Case> cases{
        {DebugOption::Bool("Sound", "Audio", [&] { return sound; }, [&](bool v) { sound = v; }), "true", "false", "false"},
        {DebugOption::Int("Coins", "Economy", [&] { return coins; }, [&](int32_t v) { coins = v; }), "10", "-3", "-3"},
        {DebugOption::Float("Speed", "Game", [&] { return speed; }, [&](float v) { speed = v; }), "1.5", "0.1", "0.1"},
        {DebugOption::Double("Ratio", "Game", [&] { return ratio; }, [&](double v) { ratio = v; }), "0.25", "2", "2"},
        {DebugOption::Text("User", "Account", [&] { return user; }, [&](std::string v) { user = v; }), "ann", "bo", "bo"},
        {DebugOption::Enum<Quality>("Quality", "Video", [&] { return quality; }, [&](Quality v) { quality = v; }), "Low",
         "High", "High"},
        // Text read back by a parse of the caller's own, which may refuse it.
        {DebugOption::Parsed("Seed", "Game", [&] { return seed; },
                             [&](std::string_view v) { return v.starts_with("0x") && (seed = std::string(v), true); }),
         "0x1", "0x2a", "0x2a"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(c.option->IsReadOnly());
        EXPECT_EQ(c.option->DisplayText(), c.before) << c.option->Name();
        EXPECT_TRUE(c.option->SetFromText(c.input)) << c.option->Name();
        // Goes back through the getter, so a setter that reported success without storing would be
        // caught. For Speed it also pins the float text: 0.1f shows as 0.1, not with the longer
        // digits of its double value.
        EXPECT_EQ(c.option->DisplayText(), c.after) << c.option->Name();
    }
    EXPECT_FALSE(sound);
    EXPECT_EQ(coins, -3);
    EXPECT_EQ(quality, Quality::High);
    // Cases are picked by position from here on: 0 is Sound, 1 Coins, 5 Quality and 6 Seed. A case
    // inserted before these shifts the numbers.
    EXPECT_EQ(cases[5].option->EnumNames().size(), 2u);

    EXPECT_TRUE(cases[1].option->Set(int32_t{7}));
    EXPECT_EQ(coins, 7);
    EXPECT_FALSE(cases[1].option->Set(std::string("7"))) << "a value of another kind";
    // The whole text must be a number that fits: trailing letters, empty text and a value above
    // the int32_t maximum of 2147483647 are refused, and coins stays 7.
    for (const char* bad : {"7x", "", "99999999999"}) EXPECT_FALSE(cases[1].option->SetFromText(bad)) << bad;
    EXPECT_FALSE(cases[0].option->SetFromText("1"));
    EXPECT_EQ(coins, 7);
    // The lambda tests the prefix before its && assigns, so a refused text leaves seed as it was.
    EXPECT_FALSE(cases[6].option->SetFromText("42")) << "refused by its parse";
    EXPECT_EQ(seed, "0x2a");
}

// Leaving out the setter is what makes an option read-only, and it closes both ways of writing, by
// text and by typed value.
TEST_F(DebugPanelTest, ReadOnlyWithoutSetter) {
    int32_t level = 4;
    auto option = DebugOption::Int("Level", "Game", [&] { return level; });
    EXPECT_TRUE(option->IsReadOnly());
    EXPECT_FALSE(option->SetFromText("5"));
    EXPECT_FALSE(option->Set(int32_t{5}));
    level = 6;
    EXPECT_EQ(option->DisplayText(), "6") << "reads go through the getter each time";
}

TEST_F(DebugPanelTest, ButtonsPress) {
    DebugPanel& panel = DebugPanel::Instance();
    panel.Initialize();
    int presses = 0;
    panel.AddOption(DebugOption::Button("Reset", "Tools", [&] { ++presses; }));
    panel.AddOption(DebugOption::Int("Count", "Tools", [] { return 1; }));
    EXPECT_TRUE(panel.Press("Reset"));
    EXPECT_TRUE(panel.Press("Reset"));
    EXPECT_EQ(presses, 2);
    // A name that exists but belongs to a value option fails just as an unknown name does.
    EXPECT_FALSE(panel.Press("Count")) << "not a button";
    EXPECT_FALSE(panel.Press("Nope"));
    EXPECT_TRUE(Engine::Log::Contains("no button named 'Nope'", Engine::LogType::Error));
}

TEST_F(DebugPanelTest, ContainersComeAndGoAndChangeWhileOnThePanel) {
    DebugPanel& panel = DebugPanel::Instance();
    panel.Initialize();
    int changes = 0;
    panel.optionsChanged.Add([&] { ++changes; });
    auto container = std::make_shared<OptionContainer>();
    auto a = DebugOption::Button("A", "Cheats", [] {});
    container->Add(a);
    EXPECT_TRUE(panel.AddContainer(container));
    // Adding the same container twice is refused, so A is not listed twice.
    EXPECT_FALSE(panel.AddContainer(container));
    EXPECT_EQ(Names(panel.Options()), std::vector<std::string>{"A"});

    container->Add(DebugOption::Button("B", "Cheats", [] {}));
    EXPECT_EQ(Names(panel.Options()), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(container->Remove(a));
    EXPECT_EQ(Names(panel.Options()), std::vector<std::string>{"B"});
    // One change for adding the container, one for B arriving and one for A leaving. Putting A in
    // before the container was on the panel counts for nothing, nor does the refused second
    // AddContainer.
    EXPECT_EQ(changes, 3);

    EXPECT_TRUE(panel.RemoveContainer(container));
    EXPECT_FALSE(panel.RemoveContainer(container));
    EXPECT_TRUE(panel.Options().empty());
    container->Add(DebugOption::Button("C", "Cheats", [] {}));
    EXPECT_EQ(changes, 4) << "a removed container no longer reaches the panel";
    EXPECT_FALSE(panel.Find("C"));
}

TEST_F(DebugPanelTest, PanelIsPerWorld) {
    DebugPanel::Instance().Initialize();
    DebugPanel::Instance().AddOption(DebugOption::Button("X", "Y", [] {}));
    // The old world must be gone first: assigning straight away would construct the new world
    // while the old one still existed.
    world.reset();
    world = std::make_unique<Engine::World>();
    EXPECT_FALSE(DebugPanel::Instance().IsInitialized());
    EXPECT_TRUE(DebugPanel::Instance().Options().empty());
}

}  // namespace DataTest
