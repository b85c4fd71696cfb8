/*
 * Drives the interface controls with simulated clicks and advancing time, then checks their state,
 * their look and the signals they raise. Each fixture calls the base SetUp, builds a small scene
 * under the world's root, connects listeners that record into its own members, and runs one frame
 * before the test body starts. The tests then act through a click or a setter and compare the
 * recorded values exactly, so an extra signal fails as surely as a lost one. The switch and link
 * fixtures also install process-wide hooks, which their TearDown has to remove. The progress bar
 * test builds its nodes by hand and needs no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFrameTest.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "orvane/device/DeviceBackends.h"
#include "uiframe/UISound.h"
#include "uiframe/component/UICheckButton.h"
#include "uiframe/component/UIOnOffButton.h"
#include "uiframe/component/UIProgressBar.h"
#include "uiframe/component/UITabButton.h"
#include "uiframe/component/UITabPage.h"
#include "uiframe/component/UIToggle.h"
#include "uiframe/component/UIUrlObject.h"

using nlohmann::json;
using UIFrame::UITabButton;
using UIFrame::UIToggle;

namespace {

// Three tabs in a laid-out row: a normal tab is 200 wide, a selected one 300. Each tab has a page, and the
// third a red dot.
class UITabsTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        json tabs = json::array();
        json pages = json::array();
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "Tab" + std::to_string(i);
            // References are paths that start at a named node, so each tab has to spell out its
            // own name to reach its own parts.
            const std::string at = "@Bar/" + name + "/";
            tabs.push_back(json::parse(R"({ "layout": { "size": [200, 100] },
              "children": [ { "name": "BgNormal", "layout": { "size": [200, 100] }, "components": [ { "type": "Image" } ] },
                            { "name": "BgSelected", "layout": { "size": [300, 120] }, "components": [ { "type": "Image" } ] },
                            { "name": "IconNormal" }, { "name": "IconSelected" }, { "name": "Dot" } ] })"));
            tabs.back()["name"] = name;
            // The outer braces make an array holding one object: nlohmann::json turns a list of
            // pairs that begin with a string into an object, and any other list into an array.
            // Dropping one level would change the shape of the component list.
            tabs.back()["components"] = {{{"type", "UITabButton"},
                                          {"group", "@Bar"},
                                          {"page", "@Pages/Page" + std::to_string(i)},
                                          {"bgNormal", at + "BgNormal"},
                                          {"bgSelected", at + "BgSelected"},
                                          {"iconNormal", at + "IconNormal"},
                                          {"iconSelected", at + "IconSelected"},
                                          {"objRedPoint", at + "Dot"}}};
            pages.push_back(
                {{"name", "Page" + std::to_string(i)}, {"components", {{{"type", "UITabPage"}}}}});
        }
        // Bar and Pages are put into one template because the tabs under Bar refer to nodes in
        // both branches by name.
        engine::Template::Instantiate(
            json{{"name", "Screen"},
                 {"children",
                  {{{"name", "Bar"},
                    {"layout", {{"size", {1000, 150}}}},
                    {"components",
                     {{{"type", "UITabBtnGroup"}, {"horizontalLayoutGroup", "@Bar"}},
                      {{"type", "UIHorizontalLayout"}, {"spacing", 10}}}},
                    {"children", tabs}},
                   {{"name", "Pages"}, {"children", pages}}}}},
            &world->SceneRoot());
        screen = world->SceneRoot().FindChild("Screen");
        for (int i = 1; i <= 3; ++i) {
            tab[i - 1] = screen->Find("Bar/Tab" + std::to_string(i))->GetComponent<UITabButton>();
            // The number is captured by value, since the loop variable is gone by the time a click
            // arrives. Tabs are recorded as 1 to 3, while the array counts from 0.
            clickCounts += tab[i - 1]->onClick.Connect([this, i] { clicked.push_back(i); });
            // The state is assigned to each tab, the unselected ones too, so that backgrounds,
            // icons and pages all start out matching it. Assigning does not raise onClick, so the
            // record of clicks is still empty when a test begins.
            tab[i - 1]->SetIsSelected(i == 1);
        }
        Frames(1);
    }
    // The position is read at the moment of the click because the row moves its tabs. With the
    // first tab selected the second is centred at x 50; once selected itself, it is centred at 0.
    void ClickTab(int i) { Click(tab[i - 1]->GetNode()->WorldPosition()); }
    std::vector<bool> Selected() const {
        return {tab[0]->isSelected(), tab[1]->isSelected(), tab[2]->isSelected()};
    }
    // Reads each page's own active flag, so more than one page can be reported as shown.
    std::vector<bool> PagesShown() const {
        std::vector<bool> shown;
        for (int i = 1; i <= 3; ++i)
            shown.push_back(screen->Find("Pages/Page" + std::to_string(i))->ActiveSelf());
        return shown;
    }
    // Takes the tab number counted from 1 and the name of a direct child of that tab. The child
    // has to exist, as the search result is used without a check.
    bool Active(int i, const char* part) const {
        return tab[i - 1]->GetNode()->FindChild(part)->ActiveSelf();
    }

    // These pointers are borrowed from the scene under the world's root; the fixture does not own
    // what they point to.
    engine::Node* screen = nullptr;
    UITabButton* tab[3] = {};
    std::vector<int> clicked;
    // Declared after the vector its listeners write to, so it is destroyed before that vector.
    engine::ConnectionSet clickCounts;
};

// Follows one click through everything it drives: the selection of the whole group, the pages, the
// recorded signal, the parts of both tabs, the tab sizes and finally the row.
TEST_F(UITabsTest, ClickingATabSelectsItAndDeselectsTheRestOfItsGroup) {
    // Selected 300 + two normal 200 + two gaps of 10, centred: the first tab spans −360 … −60.
    EXPECT_FLOAT_EQ(tab[0]->GetNode()->LocalPosition().x, -210.0f);
    ClickTab(2);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_TRUE(Active(2, "BgSelected"));
    EXPECT_FALSE(Active(2, "BgNormal"));
    EXPECT_TRUE(Active(2, "IconSelected"));
    EXPECT_FALSE(Active(2, "IconNormal"));
    EXPECT_TRUE(Active(1, "BgNormal"));
    EXPECT_FALSE(Active(1, "BgSelected"));
    // The tab takes the size of the background it shows: 300 × 120 comes from BgSelected, while
    // the tab's own layout says 200 × 100.
    EXPECT_EQ(tab[1]->GetNode()->Size(), engine::Vec2(300, 120));
    EXPECT_EQ(tab[0]->GetNode()->Size(), engine::Vec2(200, 100));
    // The row was laid out again at once: now the middle tab is the wide one.
    EXPECT_FLOAT_EQ(tab[0]->GetNode()->LocalPosition().x, -260.0f);
    // The row is still 300 + 200 + 200 + 2 × 10 = 720 wide, so it starts at −360. The first tab
    // spans −360 … −160 with its centre at −260, the second −150 … 150, and the third 160 … 360.
    EXPECT_FLOAT_EQ(tab[1]->GetNode()->LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(tab[2]->GetNode()->LocalPosition().x, 260.0f);
}

// The second click really hits the tab at its new place, because ClickTab looks the position up
// again. A single entry in the record shows that the repeated click raised no signal.
TEST_F(UITabsTest, AClickOnTheSelectedTabIsIgnored) {
    ClickTab(2);
    ClickTab(2);
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, true, false}));
}

// The dot is switched on by hand first, so that its later absence can only come from the click
// that shows the page.
TEST_F(UITabsTest, ShowingAPageClearsItsTabsRedDot) {
    tab[2]->ShowRedPoint();
    EXPECT_TRUE(Active(3, "Dot"));
    ClickTab(3);
    EXPECT_FALSE(Active(3, "Dot"));
}

// Assigning bypasses the group: the first tab stays selected beside the third, and both pages are
// shown. Code that wants just one tab selected has to deselect the others itself or go through a
// click.
TEST_F(UITabsTest, AssigningSelectionUpdatesTheLookWithoutClickingOrTouchingTheGroup) {
    tab[2]->SetIsSelected(true);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(clicked.empty());
}

// Cloning has to treat references in two ways. Those that point inside the copied tab must move to
// the copy's own nodes, while those that point outside it, to the group and the page, must keep
// their target.
TEST_F(UITabsTest, ACopiedTabRefersToItsOwnPartsAndSharesTheGroupAndPage) {
    auto copy = tab[1]->GetNode()->Clone();
    copy->SetName("Tab4");
    engine::Node* placed = screen->FindChild("Bar")->AddChild(copy);
    auto* copied = placed->GetComponent<UITabButton>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->bgSelected.Get(), placed->FindChild("BgSelected"));
    EXPECT_EQ(copied->group.Get(), tab[1]->group.Get());
    EXPECT_EQ(copied->page.Get(), tab[1]->page.Get());
    copied->SetIsSelected(true);
    EXPECT_TRUE(placed->FindChild("BgSelected")->ActiveSelf());
    // The original keeping its normal look shows that the copy no longer drives the parts it was
    // cloned from.
    EXPECT_FALSE(Active(2, "BgSelected"));
}

// A check button whose background shows "check_off" or "check_on", with an icon for each state.
class UICheckButtonTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        // The root carries both the image and the button, so "@", which stands for the template's
        // root, makes the button use the image beside it. Only the sprite for the selected state
        // is configured; the normal one is whatever the image holds at the start.
        engine::Template::Instantiate(json::parse(R"({
          "name": "Check", "layout": { "size": [100, 100] },
          "components": [ { "type": "Image", "sprite": "check_off" },
                          { "type": "UICheckButton", "imgBg": "@", "spSelectedBg": "check_on",
                            "imgIcon": "@Off", "imgSelectedIcon": "@On" } ],
          "children": [ { "name": "Off" }, { "name": "On" } ] })"),
                                      &world->SceneRoot());
        node = world->SceneRoot().FindChild("Check");
        check = node->GetComponent<UIFrame::UICheckButton>();
        // The same change is announced on two signals, one carrying a bool and the other an int,
        // and both are recorded so that the tests can hold them to the same rule.
        listening += check->onValueChanged.Connect([this](bool on) { told.push_back(on); });
        listening += check->ValueChangedEvent().Connect([this](int v) { values.push_back(v); });
        Frames(1);
    }
    std::string Sprite() const { return node->GetComponent<engine::Image>()->sprite; }
    engine::Node* node = nullptr;
    UIFrame::UICheckButton* check = nullptr;
    std::vector<bool> told;
    std::vector<int> values;
    engine::ConnectionSet listening;
};

TEST_F(UICheckButtonTest, StartsOffWithTheNormalLook) {
    EXPECT_FALSE(check->isOn());
    EXPECT_EQ(Sprite(), "check_off");
    EXPECT_TRUE(node->FindChild("Off")->ActiveSelf());
    EXPECT_FALSE(node->FindChild("On")->ActiveSelf());
}

// Both records are checked because the silent setter has to keep both signals quiet, while the
// sprite and the icons still follow the new state.
TEST_F(UICheckButtonTest, SetIsOnWithoutNotifyChangesTheLookOnly) {
    check->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->isOn());
    EXPECT_EQ(Sprite(), "check_on");
    EXPECT_FALSE(node->FindChild("Off")->ActiveSelf());
    EXPECT_TRUE(node->FindChild("On")->ActiveSelf());
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(values.empty());
}

// The first click gives true and 1, the second false and 0. SetIsOn(false) then finds the button
// already off and adds nothing. The sprite is back to "check_off", a name that only the image's
// starting state supplied.
TEST_F(UICheckButtonTest, AClickFlipsItAndNotifiesASameValueDoesNot) {
    Click({0, 0});
    Click({0, 0});
    check->SetIsOn(false);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(values, (std::vector<int>{1, 0}));
    EXPECT_EQ(Sprite(), "check_off");
}

TEST_F(UICheckButtonTest, AHiddenOrSwitchedOffButtonIgnoresClicks) {
    // Only the component is switched off; its node and image stay active at the point that is
    // clicked.
    check->SetEnabled(false);
    Click({0, 0});
    EXPECT_TRUE(told.empty());
}

// Three labelled toggles in a group; the second is on. Labels are grey; selected ones turn gold.
class UIToggleTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        json toggles = json::array();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "T" + std::to_string(i);
            // The toggles stand at x −300, 0 and 300 and are 200 wide, so the gaps between them
            // are 100 and a click at a centre can hit only one. "@" is the root of the template,
            // which is the group's node and not the toggle itself; that is why the other paths
            // begin with the toggle's name.
            toggles.push_back(
                {{"name", name},
                 {"layout", {{"pos", {-300 + 300 * i, 0}}, {"size", {200, 100}}}},
                 {"components",
                  {{{"type", "Image"}},
                   {{"type", "UIToggle"},
                    {"group", "@"},
                    {"order", i},
                    {"isOn", i == 1},
                    {"graphic", "@" + name + "/Mark"},
                    {"txtLabel", "@" + name + "/Label"},
                    {"selectedColor", "#FFD700"}}}},
                 {"children",
                  {{{"name", "Mark"}},
                   {{"name", "Label"}, {"components", {{{"type", "Text"}, {"color", "#808080"}}}}}}}});
        }
        engine::Template::Instantiate(
            json{{"name", "Group"}, {"components", {{{"type", "UIToggleGroup"}}}}, {"children", toggles}},
            &world->SceneRoot());
        group = world->SceneRoot().FindChild("Group");
        // The listeners are connected before the first frame, so a signal raised by that frame
        // would land in the records and break the exact comparisons below.
        for (int i = 0; i < 3; ++i) {
            toggle[i] = group->FindChild("T" + std::to_string(i))->GetComponent<UIToggle>();
            listening += toggle[i]->onSelected.Connect([this](int order) { selected.push_back(order); });
            listening += toggle[i]->onValueChanged.Connect([this, i](bool on) {
                changes.push_back({i, on});
            });
        }
        Frames(1);
    }
    std::vector<bool> On() const { return {toggle[0]->isOn(), toggle[1]->isOn(), toggle[2]->isOn()}; }
    engine::Color LabelColor(int i) const {
        return group->Find("T" + std::to_string(i) + "/Label")->GetComponent<engine::Text>()->color;
    }

    engine::Node* group = nullptr;
    UIToggle* toggle[3] = {};
    std::vector<int> selected;
    // Holds the toggle's index and its new state in the order the signals arrive across all three
    // toggles.
    std::vector<std::pair<int, bool>> changes;
    engine::ConnectionSet listening;
};

// The hex colours of the template as fractions of 255: D7 is 13 × 16 + 7 = 215 and 80 is 128. The
// hex form gives no alpha, which then counts as 1.
const engine::Color kGold{1.0f, 215.0f / 255.0f, 0.0f, 1.0f};
const engine::Color kGrey{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

// No default colour is configured, so a toggle has to remember the label's own colour to be able
// to return to it after being selected.
TEST_F(UIToggleTest, TheLabelStartsInTheColourOfItsState) {
    EXPECT_EQ(toggle[0]->defColor, kGrey);  // taken from the label
    EXPECT_EQ(LabelColor(1), kGold);
    EXPECT_EQ(LabelColor(0), kGrey);
    EXPECT_TRUE(group->Find("T1/Mark")->ActiveSelf());
    EXPECT_FALSE(group->Find("T0/Mark")->ActiveSelf());
}

TEST_F(UIToggleTest, TurningOneOnTurnsTheOthersOffAndReportsItsOrder) {
    Click({300, 0});
    EXPECT_EQ(On(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(selected, std::vector<int>{2});
    // The order matters here: the toggle that was on reports its change before the clicked one
    // does, so listeners never hear of two being on.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_EQ(LabelColor(2), kGold);
    EXPECT_EQ(LabelColor(1), kGrey);
    EXPECT_FALSE(group->Find("T1/Mark")->ActiveSelf());
}

// By default a group does not let its last toggle go off, and the refused click raises no signal.
// With allowSwitchOff set, the same click leaves none on.
TEST_F(UIToggleTest, TheOneThatIsOnStaysOnWhenClicked) {
    Click({0, 0});
    EXPECT_EQ(On(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(changes.empty());
    group->GetComponent<UIFrame::UIToggleGroup>()->allowSwitchOff = true;
    Click({0, 0});
    EXPECT_EQ(On(), (std::vector<bool>{false, false, false}));
    // onSelected stays silent even for the click that worked, because it reports only toggles that
    // turn on. The changes are not compared again, since that click was a real change.
    EXPECT_TRUE(selected.empty());
}

// Silent does not mean outside the group: the toggle that was on still goes off, and its change is
// kept quiet as well.
TEST_F(UIToggleTest, SetIsOnWithoutNotifyTellsNoOne) {
    toggle[0]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(On(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(selected.empty());
}

// Neither toggle sets isOn, so the choice is the group's own. It is checked after a frame and
// falls on A, the first child.
TEST_F(UIToggleTest, AGroupWithNoneOnTurnsTheFirstOn) {
    engine::Template::Instantiate(
        json::parse(R"({ "name": "Empty", "components": [ { "type": "UIToggleGroup" } ], "children": [
            { "name": "A", "components": [ { "type": "UIToggle", "group": "@" } ] },
            { "name": "B", "components": [ { "type": "UIToggle", "group": "@" } ] } ] })"),
        &world->SceneRoot());
    Frames(1);
    engine::Node* empty = world->SceneRoot().FindChild("Empty");
    EXPECT_TRUE(empty->FindChild("A")->GetComponent<UIToggle>()->isOn());
    EXPECT_FALSE(empty->FindChild("B")->GetComponent<UIToggle>()->isOn());
}

TEST_F(UIToggleTest, ACopiedToggleColoursItsOwnLabelAndJoinsTheGroup) {
    auto copy = group->FindChild("T0")->Clone();
    copy->SetName("T3");
    // Moves the copy below the row: it covers y −350 … −250 and the row −50 … 50, so the click
    // further down can reach the copy alone.
    copy->SetAnchoredPosition({0, -300});
    group->AddChild(copy);
    Frames(1);
    auto* copied = group->FindChild("T3")->GetComponent<UIToggle>();
    EXPECT_EQ(copied->txtLabel->GetNode(), group->Find("T3/Label"));
    Click({0, -300});
    EXPECT_TRUE(copied->isOn());
    EXPECT_FALSE(toggle[1]->isOn());
    EXPECT_EQ(group->Find("T3/Label")->GetComponent<engine::Text>()->color, kGold);
    // The original's label staying grey shows that the copy colours its own label and not the one
    // it was cloned from.
    EXPECT_EQ(LabelColor(0), kGrey);
}

// A 200 wide switch: its fill spans the whole switch when on, and its knob sits at x ±50.
class UIOnOffButtonTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        // The parts are laid out as they look when on, with the fill 200 wide and the knob at 50,
        // and the switch reports on from the start.
        engine::Template::Instantiate(json::parse(R"({
          "name": "Switch", "layout": { "size": [200, 100] },
          "components": [ { "type": "UIOnOffButton", "imageFill": "@Fill", "button": "@Knob", "doAnimTime": 0.5,
                            "fillSizeXOn": 200, "fillSizeXOff": 0, "buttonPosXOn": 50, "buttonPosXOff": -50 } ],
          "children": [ { "name": "Fill", "layout": { "size": [200, 100] } },
                        { "name": "Knob", "layout": { "pos": [50, 0], "size": [80, 80] },
                          "components": [ { "type": "Image" }, { "type": "Button" } ] } ] })"),
                                      &world->SceneRoot());
        engine::Node* node = world->SceneRoot().FindChild("Switch");
        sw = node->GetComponent<UIFrame::UIOnOffButton>();
        fill = node->FindChild("Fill");
        knob = node->FindChild("Knob");
        clicks = sw->onButtonClick.Connect([this](bool on) { told.push_back(on); });
        // The sound player is set for the whole process, so it is replaced by a counter that
        // belongs to this fixture.
        UIFrame::UISound::SetButtonClickPlayer([this] { ++sounds; });
        Frames(1);
    }
    // The player captures this fixture and would otherwise stay installed after it is gone, so a
    // later click in another test would call into a destroyed object.
    void TearDown() override {
        UIFrame::UISound::SetButtonClickPlayer(nullptr);
        UIFrameTest::TearDown();
    }
    UIFrame::UIOnOffButton* sw = nullptr;
    engine::Node* fill = nullptr;
    engine::Node* knob = nullptr;
    std::vector<bool> told;
    int sounds = 0;
    engine::Connection clicks;
};

// State, signal and sound change with the click, while the look takes the 0.5 seconds of
// doAnimTime. The fill must stay visible while it shrinks from 200 to 0, so it is hidden only at
// the end.
TEST_F(UIOnOffButtonTest, AClickSlidesTheSwitchOffAndHidesTheFillAtTheEnd) {
    ASSERT_TRUE(sw->IsOn());
    Click(knob->WorldPosition());
    EXPECT_FALSE(sw->IsOn());
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(fill->ActiveSelf());
    Advance(0.5);
    EXPECT_FALSE(fill->ActiveSelf());
    EXPECT_FLOAT_EQ(fill->Layout().sizeDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(knob->AnchoredPosition().x, -50.0f);
}

TEST_F(UIOnOffButtonTest, SwitchingOnShowsTheFillAtOnce) {
    sw->SetIsOn(false);
    // Lets the first slide finish, so that the knob rests at −50 and the fill is hidden before the
    // click switches it on again.
    Advance(0.5);
    Click(knob->WorldPosition());
    EXPECT_TRUE(sw->IsOn());
    EXPECT_TRUE(fill->ActiveSelf());
    Advance(0.5);
    EXPECT_FLOAT_EQ(fill->Layout().sizeDelta.x, 200.0f);
    EXPECT_FLOAT_EQ(knob->AnchoredPosition().x, 50.0f);
}

// The first slide would end at 0.5 seconds and the second ends at 0.75, so the wait runs past both
// ends. If the older slide were still alive, its end would fall inside that wait.
TEST_F(UIOnOffButtonTest, SwitchingBackMidwayStopsTheOlderSlide) {
    sw->SetIsOn(false);
    Advance(0.25);
    sw->SetIsOn(true);
    Advance(0.5);
    EXPECT_TRUE(fill->ActiveSelf());  // the first slide's end would have hidden it
    EXPECT_FLOAT_EQ(fill->Layout().sizeDelta.x, 200.0f);
}

// Covers a value in range, one above it and one below: 0.4 is kept, 1.5 is held at 1 and −1 at 0.
TEST(UIProgressBarTest, SetProgressFillsAndSetsOrClearsTheText) {
    auto node = engine::Node::Make("Bar");
    auto* fill = node->CreateChild("Fill")->AddComponent<engine::Image>();
    auto* text = node->CreateChild("Text")->AddComponent<engine::Text>();
    auto* bar = node->AddComponent<UIFrame::UIProgressBar>();
    bar->imgFill = fill;
    bar->txtText = text;
    struct Case {
        float progress;
        const char* text;
        float fill;
    };
    for (const Case& c : {Case{0.4f, "2 / 5", 0.4f}, Case{1.5f, "", 1.0f}, Case{-1.0f, "x", 0.0f}}) {
        // The old text is put back before each case, so a call that leaves the text alone cannot
        // pass by chance.
        text->text = "old";
        // A case without text calls SetProgress with the progress alone, which has to clear what
        // the label held before.
        if (*c.text)
            bar->SetProgress(c.progress, c.text);
        else
            bar->SetProgress(c.progress);
        EXPECT_FLOAT_EQ(fill->fillAmount, c.fill);
        EXPECT_EQ(text->text, c.text);
    }
}

// Stands in for the device's opener: it notes each address and reports success without leaving the
// test. It keeps a reference to the caller's vector, so it must not be used after that vector is
// gone.
class RecordingOpener : public Tavrin::IUrlOpener {
  public:
    explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& uri) override {
        opened_.push_back(uri);
        return true;
    }

  private:
    std::vector<std::string>& opened_;
};

class UIUrlObjectTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        // The opener too is set for the whole process, which is why TearDown takes it out again
        // before the vector it writes to is destroyed.
        Tavrin::DeviceBackends::SetUrlOpener(std::make_shared<RecordingOpener>(opened));
        engine::Node* node = world->SceneRoot().CreateChild("Link");
        node->SetSizeDelta({400, 100});
        // The text is the only thing on this node that a click could hit, so it has to accept
        // raycasts.
        node->AddComponent<engine::Text>()->raycastTarget = true;
        link = node->AddComponent<UIFrame::UIUrlObject>();
        clicks = link->onClick.Connect([this] { ++clicked; });
        Frames(1);
    }
    void TearDown() override {
        Tavrin::DeviceBackends::SetUrlOpener(nullptr);
        UIFrameTest::TearDown();
    }
    UIFrame::UIUrlObject* link = nullptr;
    std::vector<std::string> opened;
    int clicked = 0;
    engine::Connection clicks;
};

// A mail address gets a scheme and a subject, with the space written as %20, while a web address
// is passed on unchanged.
TEST_F(UIUrlObjectTest, AnAddressOpensAMailWithTheProductNameAsSubject) {
    struct Case {
        const char* url;
        const char* opened;
    };
    const Case cases[] = {
        {"support@tavrin.example", "mailto:support@tavrin.example?subject=Tavrin"},
        {"help desk@tavrin.example", "mailto:help%20desk@tavrin.example?subject=Tavrin"},
        {"https://www.tavrin.example/privacy.html", "https://www.tavrin.example/privacy.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        clicked = 0;
        // The same link serves all cases, so the address has to be read at each click and not
        // remembered from the start. The records are emptied above for the same reason.
        link->urlStr = c.url;
        Click({0, 0});
        EXPECT_EQ(opened, std::vector<std::string>{c.opened});
        EXPECT_EQ(clicked, 1);
    }
}

// The address is never assigned here. The click must then neither reach the opener nor raise
// onClick.
TEST_F(UIUrlObjectTest, AnEmptyLinkDoesNothing) {
    Click({0, 0});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(clicked, 0);
}

}  // namespace
