/*
 * Tests how bindings written into node names are parsed, attached to views and kept up to date
 * from a model. A screen is built as a detached tree and added to the scene, which wakes the model
 * and makes it scan the names. From then on a change to a model entry reaches its targets at the
 * next frame, while clicks and value changes call handlers at once. Failures in parsing, attaching
 * or updating are expected as log lines and leave the other bindings working.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MvvmTestSupport.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "orvane/mvvm/BindingNames.h"
#include "orvane/mvvm/Builtins.h"
#include "orvane/mvvm/ValueChangeSource.h"
#include "orvane/mvvm/View.h"

namespace mvvm_test {
namespace {

// Gives a change binding something to listen to through the interface alone; it hands out the same
// event that the test raises.
class FakeToggle : public engine::Component, public ValueChangeSource {
  public:
    engine::Event<int> onValueChanged;
    engine::Event<int>& ValueChangedEvent() override { return onValueChanged; }
};

/// A screen with a model and a Probe on its root; children are added before Bind() wakes the model.
class AssignmentTest : public MvvmTest {
  protected:
    void SetUp() override {
        MvvmTest::SetUp();
        // Kept outside the scene for now, so that nothing wakes while a test is still adding
        // children.
        tree = engine::Node::Make("Panel");
        probe = tree->AddComponent<Probe>();
        model = tree->AddComponent<ViewModel>();
    }
    engine::Node& Child(const std::string& name, engine::Node* parent = nullptr) {
        return *(parent ? parent : tree.get())->CreateChild(name);
    }
    // Waking the model scans the names, so nodes and components that bindings need must be in
    // place before this call. The raw pointer is for looking up children afterwards.
    void Bind() { panel = Scene().AddChild(tree); }

    std::shared_ptr<engine::Node> tree;
    engine::Node* panel = nullptr;
    Probe* probe = nullptr;
    ViewModel* model = nullptr;
};

TEST(BindingNamesTest, FindsEveryBindingInAName) {
    struct Case {
        const char* name;
        std::vector<std::string> found;  // attribute|value|form
    };
    // Shortens the form to a letter so that a whole binding can be compared as one string: e for
    // braces, i for a bare identifier, t for quoted text.
    auto form = [](BindingForm f) {
        return f == BindingForm::Expression ? "e" : f == BindingForm::Identifier ? "i" : "t";
    };
    // The leading @ is optional and is not part of the attribute. Empty braces or quotes give no
    // binding, and scanning goes on right behind them, so a={}b=c still yields b. A number is not
    // an identifier, and an unclosed brace binds nothing.
    const std::vector<Case> cases = {
        {"Score @text={best} @active={best>0}", {"text|best|e", "active|best>0|e"}},
        {"Row for=items", {"for|items|i"}},
        {"Title Text=label", {"Text|label|i"}},
        {"Hint text=\"hello there\"", {"text|hello there|t"}},
        {"<@active={visible}>", {"active|visible|e"}},
        {"a={}b=c", {"b|c|i"}},
        {"@Image.color={#fff}x=\"\"", {"Image.color|#fff|e"}},
        {"Plain name", {}},
        {"x=1 y={unclosed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        for (const auto& b : FindBindingNames(c.name))
            found.push_back(b.attribute + "|" + b.value + "|" + form(b.form));
        EXPECT_EQ(found, c.found);
    }
    EXPECT_TRUE(BindsParent("<@active={visible}>"));
    // Brackets in the middle of a name do not count; they have to enclose the binding.
    EXPECT_FALSE(BindsParent("Panel <x>y"));
}

TEST(BindingNamesTest, HostileNamesAreScannedInOnePass) {
    // Each of these took a scan to the end of the name from every position before.
    const size_t n = 1u << 20;
    // About a million characters without an equals sign. Rescanning from every position would take
    // on the order of 10^12 steps, so a return to that shows as a test that hardly ends.
    EXPECT_TRUE(FindBindingNames(std::string(n, 'a')).empty());
    std::string braces;
    while (braces.size() < n) braces += "a={";
    // Here every third character opens a brace that is never closed, so each one invites a search
    // to the end.
    EXPECT_TRUE(FindBindingNames(braces).empty());
    // A binding behind the long run must still be found, so giving up early on long names is no
    // way out.
    const auto last = FindBindingNames(std::string(n, 'a') + " b=c");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].attribute, "b");
}

TEST(BindingNamesTest, SplitsComponentAndMember) {
    // A name without a dot is a member with no component, and parts after the second are ignored.
    // When one of the first two parts is empty, the other becomes the member: a..b gives a, and .x
    // gives x.
    const std::vector<std::vector<std::string>> cases = {
        {"Text.text", "Text", "text"}, {"color", "", "color"}, {"node.SetActive", "node", "SetActive"},
        {"a.b.c", "a", "b"},           {"a..b", "", "a"},      {".x", "", "x"},
    };
    for (const auto& c : cases) {
        const MemberName m = SplitMemberName(c[0]);
        EXPECT_EQ(m.component, c[1]) << c[0];
        EXPECT_EQ(m.member, c[2]) << c[0];
    }
}

TEST_F(AssignmentTest, ALabelFollowsItsEntryOncePerFrame) {
    // Both bindings read the same entry; the second exists to count how often a change is
    // delivered.
    engine::Node& score = Label(*tree, "Score @text={best} @Probe.shown={best}");
    Probe* counter = score.AddComponent<Probe>();
    Bind();
    Frames(1);
    EXPECT_EQ(TextOf(score), "0");  // the value the Probe of the panel published
    EXPECT_EQ(counter->shownCalls, 1);
    // Three changes within one frame give a single update carrying the last value.
    for (int v : {3, 7, 12}) model->Set("best", v);
    Frames(1);
    EXPECT_EQ(TextOf(score), "12");
    EXPECT_EQ(counter->shownCalls, 2);
    model->Set("best", 13);
    model->Set("best", 14);
    // The entry ends as a float equal to the integer before it, and the text still has no
    // decimals.
    model->Set("best", 14.0f);
    Frames(1);
    EXPECT_EQ(TextOf(score), "14");
    EXPECT_EQ(counter->shownCalls, 3);
    // Frames without a change must not call the target again.
    Frames(5);
    EXPECT_EQ(counter->shownCalls, 3);
}

TEST_F(AssignmentTest, AnglesBindTheParentObject) {
    engine::Node& dialog = Child("Dialog");
    engine::Node& marker = Child("<@active={visible}>", &dialog);
    Bind();
    model->Set("visible", false);
    Frames(1);
    EXPECT_FALSE(dialog.ActiveSelf());
    // The marker only carries the binding; the view and the change of state belong to its parent.
    EXPECT_TRUE(marker.ActiveSelf());
    EXPECT_NE(dialog.GetComponent<View>(), nullptr);
    EXPECT_EQ(marker.GetComponent<View>(), nullptr);
    model->Set("visible", true);
    Frames(1);
    EXPECT_TRUE(dialog.ActiveSelf());
}

TEST_F(AssignmentTest, AListBindingRepeatsItsTemplate) {
    engine::Node& list = Child("List");
    engine::Node& row = Child("Row for=items", &list);
    Label(row, "Label @text={item + \":\" + index}");
    Child("Footer", &list);
    Bind();
    // The template is hidden as soon as it is bound, before any list exists.
    EXPECT_FALSE(row.ActiveSelf());

    model->Set("items", MakeList({Value("a"), Value("b"), Value("c")}));
    Frames(2);
    // Template, three copies and the footer. The copies go directly behind the template, so
    // siblings after it keep their place.
    ASSERT_EQ(list.ChildCount(), 5u);
    EXPECT_EQ(list.Child(0), &row);
    EXPECT_EQ(list.Child(4)->Name(), "Footer");
    for (int i = 0; i < 3; ++i) {
        engine::Node* copy = list.Child(1 + i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(copy->ActiveSelf());
        // Every copy has a model of its own holding its item and index, which is why the same
        // label expression gives a:0, b:1 and c:2.
        ASSERT_NE(copy->GetComponent<ViewModel>(), nullptr);
        EXPECT_EQ(copy->GetComponent<ViewModel>()->Get<int>("index"), i);
        EXPECT_EQ(TextOf(*copy->Child(0)), std::string(1, char('a' + i)) + ":" + std::to_string(i));
    }
    auto* binding = dynamic_cast<ForeachAssignment*>(row.GetComponent<View>()->GetAssignment("for"));
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->Copies().size(), 3u);

    model->Set("items", MakeList({Value("z")}));
    Frames(2);
    // Shrinking the list removes the surplus copies, leaving the template, one copy and the
    // footer.
    ASSERT_EQ(list.ChildCount(), 3u);
    EXPECT_FALSE(row.ActiveSelf());
    EXPECT_EQ(TextOf(*list.Child(1)->Child(0)), "z:0");
    EXPECT_EQ(binding->Copies().size(), 1u);

    model->Set("items", 5);  // not a sequence: no copies
    Frames(2);
    EXPECT_EQ(list.ChildCount(), 2u);
}

TEST_F(AssignmentTest, AnUnknownMemberIsLoggedAndLeftUnbound) {
    engine::Node& bad = Child("Bad @Probe.Nope={x} @Missing.color={x}");
    Bind();
    // The log shows the braces of the binding as parentheses. An unknown member and a missing
    // component give the same message.
    EXPECT_TRUE(log->Has("Method(Nope) is invalid: @Probe.Nope=(x)"));
    EXPECT_TRUE(log->Has("Method(color) is invalid: @Missing.color=(x)"));
    ASSERT_NE(bad.GetComponent<View>(), nullptr);
    // The view is still added, but neither faulty binding is kept in it.
    EXPECT_TRUE(bad.GetComponent<View>()->Assignments().empty());
}

TEST_F(AssignmentTest, AttributeBindingsCallTheirTarget) {
    // The prefix node addresses the object itself, where Image names one of its components.
    engine::Node& icon = Child("Icon @Image.color={tint} @node.SetActive={on}");
    icon.AddComponent<engine::Image>();
    Child("Pos @Probe.SetPosition={pos}").AddComponent<Probe>();
    Child("Shown @Probe.shown={flag ? name : nobody}").AddComponent<Probe>();
    Bind();
    model->Set("tint", "#ff0000");
    model->Set("on", false);
    // The elements of a list become the separate arguments of the setter, and the float 4.0
    // arrives as the integer 4.
    model->Set("pos", MakeList({Value(3), Value(4.0f)}));
    model->Set("flag", true);
    Frames(1);
    EXPECT_EQ(icon.GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_EQ(panel->FindChild("Pos @Probe.SetPosition={pos}")->GetComponent<Probe>()->positions,
              (std::vector<int>{3, 4}));
    // The expression gives nothing (an unbound name): the target is not called.
    EXPECT_EQ(
        panel->FindChild("Shown @Probe.shown={flag ? name : nobody}")->GetComponent<Probe>()->shownCalls, 0);
    // An unbound name in an expression is an ordinary state and must not be logged as an error.
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(AssignmentTest, FailuresOfAttachingAndUpdatingAreLogged) {
    // A constant expression depends on no entry, so no change could ever trigger it; this is
    // reported.
    Child("NoParams @Probe.Ping={1}").AddComponent<Probe>();
    Label(*tree, "Broken @text={1 2}");
    Child("Mode @active={mode}");
    Child("Deep @Probe.shown={missing.name}").AddComponent<Probe>();
    Bind();
    model->Set("mode", "maybe");
    model->Set("missing", 0);
    // The entry exists but now holds nothing, so reading a member of it fails, unlike a name that
    // was never set.
    model->Set("missing", Value());
    Frames(1);
    EXPECT_TRUE(log->Has("Expression \"1\" has no parameters"));
    EXPECT_TRUE(log->Has("Parser Expression error \"1 2\"\nNo Operator found [3]@'1 2'"));
    EXPECT_TRUE(log->Has("Error Convert maybe:string to bool @mode"));
    EXPECT_TRUE(log->Has("Can't read member 'name' of nothing @missing.name"));
}

TEST_F(AssignmentTest, ClickBindingsEvaluateOnClick) {
    engine::Node& go = Child("Go @click={OnPlay()}");
    auto* goButton = go.AddComponent<engine::Button>();
    engine::Node& broken = Child("Broken @click={OnPlay(}");
    auto* brokenButton = broken.AddComponent<engine::Button>();
    Bind();
    // The faulty expression is reported while binding, before any click.
    EXPECT_TRUE(log->Has("No token found [7]@'OnPlay('"));
    ASSERT_NE(broken.GetComponent<View>()->GetAssignment("click"), nullptr);  // attached all the same

    goButton->onClick.Raise();
    EXPECT_EQ(probe->plays, 1);
    // Clicking the faulty one does nothing, so the count stays where the working button left it.
    brokenButton->onClick.Raise();
    EXPECT_EQ(probe->plays, 1);
    model->FindAndAttachViews(*panel);  // scanning again must not add a second listener
    goButton->onClick.Raise();
    EXPECT_EQ(probe->plays, 2);
}

TEST_F(AssignmentTest, ClickAndChangeHandlersCallTheModelsObject) {
    // Without braces the value is the name of a method on the model's object, not an expression to
    // evaluate.
    auto* play = Child("Play click=OnPlay").AddComponent<engine::Button>();
    auto* wrong = Child("Wrong click=Nope").AddComponent<engine::Button>();
    auto* toggle = Child("Toggle change=OnChange").AddComponent<FakeToggle>();
    Bind();
    play->onClick.Raise();
    toggle->onValueChanged.Raise(1);
    EXPECT_EQ(probe->plays, 1);
    EXPECT_EQ(probe->changes, 1);
    // A second scan must not add listeners; each count below would otherwise grow by two.
    model->FindAndAttachViews(*panel);
    play->onClick.Raise();
    toggle->onValueChanged.Raise(0);
    EXPECT_EQ(probe->plays, 2);
    EXPECT_EQ(probe->changes, 2);
    wrong->onClick.Raise();
    EXPECT_TRUE(log->Has("Method(Nope) not found on 'Panel'"));
}

TEST_F(AssignmentTest, GrayAndTextSetters) {
    engine::Node& icon = Child("Icon @gray={locked}");
    auto* image = icon.AddComponent<engine::Image>();
    engine::Node& hint = Label(*tree, "Hint @text={count}");
    Bind();
    model->Set("locked", true);
    model->Set("count", 2.5f);
    Frames(1);
    ASSERT_NE(image->material, nullptr);
    EXPECT_EQ(image->material->shader, "UI/Gray");
    // Compared by pointer: gray images share one built-in material, so changing it would change
    // all of them.
    EXPECT_EQ(image->material, Builtins::GrayMaterial());
    EXPECT_EQ(TextOf(hint), "2.5");
    model->Set("locked", false);
    Frames(1);
    // Unlocking takes the material off altogether.
    EXPECT_EQ(image->material, nullptr);
}

TEST_F(AssignmentTest, TextTemplatesBecomeExpressions) {
    // Plain text is quoted, each part in double braces is put in parentheses, and the pieces are
    // joined with plus. Two adjacent parts get an empty string in front, so that plus joins text
    // and does not add numbers. A lone part stays bare and keeps its own type.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Score {{score}}", "\"Score \"+(score)"},
        {"{{a}}", "(a)"},
        {"x{{a}}y", "\"x\"+(a)+\"y\""},
        {"{{a}}{{b}}", "\"\"+(a)+(b)"},
        {"plain", "\"plain\""},
    };
    for (const auto& [tpl, expression] : cases)
        EXPECT_EQ(View::TextTemplateExpression(tpl), expression) << tpl;

    engine::Node& score = Label(*tree, "Score @TextDataBinding={tpl}");
    engine::Node& pair = Label(*tree, "Pair");
    Bind();
    model->Set("score", 5);
    model->Set("tpl", "Score {{score}}");
    // The template is itself a bound value: it has to arrive and become an expression before the
    // score can show, so two frames are given.
    Frames(2);
    EXPECT_EQ(TextOf(score), "Score 5");
    // Set on a view added after binding, which must still find the model above it.
    pair.AddComponent<View>()->SetTextDataBinding("{{a}}{{b}}");
    model->Set("a", 1);
    model->Set("b", 2);
    Frames(1);
    // With 1 and 2 the result is 12 and not 3, thanks to the leading empty string.
    EXPECT_EQ(TextOf(pair), "12");
}

}  // namespace
}  // namespace mvvm_test
