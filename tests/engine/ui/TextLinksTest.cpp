/*
 * Checks which link lies under a screen point in a Text, and how MarkdownView turns markdown into
 * rich text and reports taps on its links. The first suite asks TextLinks::LinkAt directly, with
 * texts laid out on a grid of equal cells so that the hit points can be worked out by hand. The
 * second sets a view's Source, reads the text it produced, and taps on it to see which URLs come
 * back through LinkClicked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/MarkdownView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLinks.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;

// A 200 x 100 text whose rectangle spans x 50..250 and y 100..200 on screen; at size 20 a cell is
// 10 wide and 20 high, so a line holds 20 cells and the top-left cell starts at (50, 200).
struct LinkCase {
    std::string name;
    std::string text;
    Vector2 point;
    std::optional<std::string> expected;
    // Adjusts the text after its size and content are set and before the lookup; by default it
    // does nothing.
    std::function<void(Text&)> arrange = [](Text&) {};
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkUnderPoint : public UiTest::Fixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkUnderPoint, FindsTheLinkOfTheCell) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* text = MakeRect(canvas->gameObject(), "text", {150, 150}, {200, 100})->AddComponent<Text>();
    text->fontSize = 20;
    text->text = GetParam().text;
    GetParam().arrange(*text);
    EXPECT_EQ(TextLinks::LinkAt(*text, GetParam().point), GetParam().expected);
}

// Tags take up no cells. "ab " fills x 50 to 80, so "c" spans 80 to 90 and the point at 85 is on
// the link, while 65 is on "b". The line ends at 100.
const std::string kInline = "ab <link=\"x\">cd</link>";
// The link name has no quotes here, unlike the one above; both forms must be understood. The four
// letters are 40 wide, which leaves room to test alignment.
const std::string kShort = "<link=a>abcd</link>";

// Wrapping: 18 letters, a space and "word" need 23 cells, so the word moves to the second line and
// the last cell of the first stays empty. Centred, the 40 wide line spans x 130 to 170, so 135
// hits and 55 misses. At the lower right it spans x 210 to 250 and y 100 to 120. Scaled, "c" is
// the fourth cell from -50, which is x 10 to 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkUnderPoint,
    ::testing::Values(
        LinkCase{"CellOfTheLink", kInline, {85, 190}, "x"},
        LinkCase{"CellBeforeTheLink", kInline, {65, 190}, std::nullopt},
        LinkCase{"PastTheLineEnd", kInline, {125, 190}, std::nullopt},
        LinkCase{"BelowTheLastLine", kInline, {85, 170}, std::nullopt},
        LinkCase{"OutsideTheRectangle", kInline, {45, 190}, std::nullopt},
        LinkCase{"SecondLine", "one\n<link=b>two</link>", {55, 170}, "b"},
        LinkCase{"WrappedWordStartsTheNextLine", std::string(18, 'a') + " <link=w>word</link>", {55, 170}, "w"},
        LinkCase{"WrappedWordLeavesItsPlaceEmpty", std::string(18, 'a') + " <link=w>word</link>", {245, 190},
                 std::nullopt},
        LinkCase{"CentredLineIsShifted", kShort, {135, 190}, "a",
                 [](Text& t) { t.alignment = TextAnchor::UpperCenter; }},
        LinkCase{"CentredLineLeavesTheLeftEmpty", kShort, {55, 190}, std::nullopt,
                 [](Text& t) { t.alignment = TextAnchor::UpperCenter; }},
        LinkCase{"LowerRightSitsInTheCorner", kShort, {215, 115}, "a",
                 [](Text& t) { t.alignment = TextAnchor::LowerRight; }},
        LinkCase{"MiddleLeavesTheTopEmpty", kShort, {55, 190}, std::nullopt,
                 [](Text& t) { t.alignment = TextAnchor::MiddleLeft; }},
        LinkCase{"PlainTextHasNoLinks", kInline, {85, 190}, std::nullopt, [](Text& t) { t.supportRichText = false; }},
        LinkCase{"NoSizeNoCells", kInline, {85, 190}, std::nullopt, [](Text& t) { t.fontSize = 0; }},
        // Scaled 2x about its centre: the rectangle spans x -50..350, y 50..250, cells 20 x 40.
        LinkCase{"ScaledTextHasScaledCells", kInline, {20, 230}, "x",
                 [](Text& t) { t.transform()->SetLocalScale({2, 2, 1}); }}),
    [](const auto& info) { return info.param.name; });

class MarkdownViewTest : public UiTest::Fixture {
protected:
    // A view over a 400 x 100 text at the screen's bottom-left, cells 10 x 20.
    MarkdownView* MakeView() {
        Canvas* canvas = MakeCanvas("Canvas");
        auto* go = MakeRect(canvas->gameObject(), "markdown", {200, 50}, {400, 100});
        text = go->AddComponent<Text>();
        text->fontSize = 20;
        auto* view = go->AddComponent<MarkdownView>();
        // Collects each reported URL in order. The callback captures the fixture, whose clicked
        // list must exist for as long as the view can report.
        view->LinkClicked.Add([this](std::string url) { clicked.push_back(std::move(url)); });
        return view;
    }
    Text* text = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(MarkdownViewTest, RendersTheSourceIntoTheText) {
    MarkdownView* view = MakeView();
    view->Source("Read the [policy](https://example.com/p) **now**");
    EXPECT_EQ(view->Source(), "Read the [policy](https://example.com/p) **now**");
    // The markdown link becomes a link tag carrying the URL, which is what a later tap reports.
    EXPECT_EQ(text->text, "Read the <link=\"https://example.com/p\">policy</link> <b>now</b>");
}

TEST_F(MarkdownViewTest, TapOnALinkReportsItsUrlAndElsewhereNothing) {
    MarkdownView* view = MakeView();
    view->Source("Read the [policy](https://example.com/p)");
    TapAt({15, 90});   // "R"
    // "Read the " fills nine cells, x 0 to 90, and "policy" the next six up to 150. This point is
    // therefore on the link and the one at 15 is not, so exactly one URL is expected.
    TapAt({105, 90});  // the link's "p", tenth cell
    EXPECT_EQ(clicked, std::vector<std::string>{"https://example.com/p"});
}

TEST_F(MarkdownViewTest, SourceSetBeforeAttachingIsRenderedOnAwake) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* go = MakeRect(canvas->gameObject(), "markdown", {200, 50}, {400, 100});
    auto* target = go->AddComponent<Text>();
    // Created on its own, the view belongs to no object yet and has no Text to write into. Source
    // can only store the markdown until the view is attached below.
    auto view = std::make_shared<MarkdownView>();
    view->Source("# Title");
    go->AddComponent(view);
    EXPECT_EQ(target->text, "<b>Title</b>");
}

TEST_F(MarkdownViewTest, RendersIntoTheNamedTextAndCopiesFollowTheirOwn) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* holder = MakeRect(canvas->gameObject(), "holder", {200, 50}, {400, 100});
    auto* target = MakeRect(holder, "body", {200, 50}, {400, 100})->AddComponent<Text>();
    auto* view = holder->AddComponent<MarkdownView>();
    // The holder has no Text of its own, so the view is pointed at the one on its child before the
    // source is set.
    view->text = target;
    view->Source("*a*");
    EXPECT_EQ(target->text, "<i>a</i>");

    GameObject* copy = Instantiate(holder, canvas->transform());
    auto* copiedView = copy->GetComponent<MarkdownView>();
    // Copying the holder copies the child as well, and the copied view must refer to that new
    // child. Otherwise changing the copy would overwrite the original's text, which the last check
    // rules out.
    ASSERT_NE(copiedView->Target(), target);
    copiedView->Source("**b**");
    EXPECT_EQ(copiedView->Target()->text, "<b>b</b>");
    EXPECT_EQ(target->text, "<i>a</i>");
}

TEST_F(MarkdownViewTest, WithoutATextTheSourceIsKeptAndTheFaultLogged) {
    auto* go = GameObject::Create("bare");
    auto* view = go->AddComponent<MarkdownView>();
    // With no Text to show it in, the source is still stored and can be read back; the fault only
    // goes to the log.
    view->Source("kept");
    EXPECT_EQ(view->Source(), "kept");
    EXPECT_TRUE(Log::Contains("MarkdownView: no Text to show the markdown in"));
}

}  // namespace
