/*
 * Checks that a button's bound calls hand a fixed argument to a component's ReceiveMessage. The
 * parameterized test builds a prefab whose onClick entry targets the root, invokes the event and
 * compares what the receiver recorded. A further test binds the same kinds of calls from code.
 * Both rely on a receiver that writes the type and value of the argument into the shared event
 * list.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "tests/engine/ui/UiTestKit.h"

namespace {

using namespace Engine;
using Strings = std::vector<std::string>;

// Answers "Select" with any argument, and "Plain" only without one.
struct ArgumentReceiver : Component {
    PQ_COMPONENT(ArgumentReceiver)
    bool ReceiveMessage(std::string_view method) override {
        if (method != "Plain") return false;
        UiTest::Events().push_back("plain");
        return true;
    }
    bool ReceiveMessage(std::string_view method, const MessageArgument& argument) override {
        // Any other method goes to the base class, so "Plain" with a real argument is not recorded
        // here. The ArgumentToAPlainReceiver case expects the error about a missing receiver for
        // it.
        if (method != "Select") return Component::ReceiveMessage(method, argument);
        // get_if gives null unless the variant holds that type, so at most one of these checks
        // records something. The type is part of the string: true gives "bool true", while 57
        // gives "int 57".
        if (const bool* b = std::get_if<bool>(&argument)) UiTest::Events().push_back(*b ? "bool true" : "bool false");
        if (const int32_t* i = std::get_if<int32_t>(&argument)) UiTest::Events().push_back("int " + std::to_string(*i));
        if (const std::string* s = std::get_if<std::string>(&argument)) UiTest::Events().push_back("text " + *s);
        if (std::holds_alternative<std::monostate>(argument)) UiTest::Events().push_back("none");
        return true;
    }
};

// A button bound in a prefab to a receiver beside it, and what one click delivers.
struct BindingCase {
    std::string name;
    std::string call;  // the members of the bound call besides its target
    Strings delivered;
    // Whether the log must contain the "has no receiver" error. It is compared in both directions,
    // so an unexpected error fails a case too.
    bool error = false;
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class PersistentCallTest : public UiTest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        RegisterUiComponents();
        // The prefab creates the receiver from its type name, which works only once it is
        // registered.
        ComponentRegistry::Register<ArgumentReceiver>();
    }
};
class PersistentCallBinding : public PersistentCallTest, public testing::WithParamInterface<BindingCase> {};

TEST_P(PersistentCallBinding, AClickDeliversTheArgumentFixedInTheContent) {
    const BindingCase& c = GetParam();
    // The button sits on a child and its target refers to id 1, the root that carries the
    // receiver. The case's text is spliced in after the target, so it must be a list of JSON
    // members without a leading comma or closing brace.
    const std::string text = R"({"id": 1, "name": "Root", "components": [{"id": 2, "type": "ArgumentReceiver"}],
        "children": [{"id": 3, "name": "Button", "components": [{"id": 4, "type": "Button", "fields": {
            "onClick": [{"target": {"ref": 1}, )" + c.call + R"(}]}}]}]})";
    std::string error;
    auto prefab = Prefab::FromText(text, "Bound", &error);
    ASSERT_TRUE(prefab) << error;
    GameObject* root = prefab->Instantiate();
    ASSERT_TRUE(root);
    auto* button = root->transform()->Find("Button")->gameObject()->GetComponent<Button>();
    ASSERT_TRUE(button);
    // Raises the event directly, so no canvas, image or pointer input is needed.
    button->onClick.Invoke();
    EXPECT_EQ(UiTest::Events(), c.delivered);
    EXPECT_EQ(Log::Contains("has no receiver", LogType::Error), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PersistentCallBinding,
    testing::Values(BindingCase{"NoArgument", R"("methodName": "Plain")", {"plain"}},
                    BindingCase{"VoidModeToAnArgumentReceiver", R"("methodName": "Select", "mode": "Void")", {"none"}},
                    BindingCase{"Bool", R"("methodName": "Select", "mode": "Bool", "boolArgument": false)", {"bool false"}},
                    BindingCase{"Int", R"("methodName": "Select", "mode": "Int", "intArgument": 57)", {"int 57"}},
                    BindingCase{"Text", R"("methodName": "Select", "mode": "String", "stringArgument": "ar")", {"text ar"}},
                    // The other fields stay unused when the mode does not name them.
                    BindingCase{"ModeChoosesTheField",
                                R"("methodName": "Select", "mode": "Int", "intArgument": 3, "stringArgument": "x")",
                                {"int 3"}},
                    // A receiver of plain messages does not take an argument it cannot use.
                    BindingCase{"ArgumentToAPlainReceiver", R"("methodName": "Plain", "mode": "Bool")", {}, true}),
    [](const testing::TestParamInfo<BindingCase>& info) { return info.param.name; });

TEST_F(PersistentCallTest, ListenersAddedInCodeCarryTheirArgument) {
    auto* target = GameObject::Create("target");
    target->AddComponent<ArgumentReceiver>();
    ButtonClickedEvent click;
    click.AddPersistentListener(target, "Select", true);
    // The explicit int32_t and std::string name the type the argument is to hold, which the
    // receiver then reports.
    click.AddPersistentListener(target, "Select", int32_t{-4});
    click.AddPersistentListener(target, "Select", std::string("he"));
    click.Invoke();
    EXPECT_EQ(UiTest::Events(), (Strings{"bool true", "int -4", "text he"}));
}

}  // namespace
