/*
 * Checks how the screen table and the screen templates are read, from small tables written in the
 * tests up to the demo screens that ship with the build. The table tests parse JSON straight into
 * a UIConfig, while the fixture's tests go through UIConfig::Instance(), which loads a table when
 * none is held. The demo tests open the screen and work it by pointer, so layout, input, tweens
 * and dialogs are exercised together. The last tests use faulty templates or no table at all and
 * expect a log line and defaults in place of a failure.
 */
#include <gtest/gtest.h>

#include "UIFrameTest.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "uiframe/UIConfig.h"
#include "uiframe/UIDialogNormal.h"
#include "uiframe/UIDlgAsk.h"
#include "uiframe/anim/UIDialogAnim.h"
#include "uiframe/component/UIScrollPages.h"
#include "uiframe/component/UITabButton.h"
#include "uiframe/demo/UIDemoScreen.h"

using nlohmann::json;
using UIFrame::UIConfig;
using UIFrame::UISystem;

namespace {

// Counts the captured lines of the given level or a more severe one, which relies on LogLevel's
// values rising with severity.
size_t CountAtLeast(const engine::CaptureLogSink& sink, engine::LogLevel level) {
    size_t n = 0;
    for (const auto& line : sink.Lines()) n += line.level >= level ? 1 : 0;
    return n;
}

// Seven entries go in and three come out: the two good rows and the second UIHome. Entries 2 to 5,
// counted from zero, are dropped with one warning each, so the count of four also shows that the
// repeated name is kept without a warning.
TEST(UIConfigTest, RowsAreReadAndBadRowsLeftOut) {
    auto sink = std::make_shared<engine::CaptureLogSink>();
    // The sinks are shared by all logging, so the list is emptied first to let only this capture
    // receive lines, and again at the end.
    engine::Log::ClearSinks();
    engine::Log::AddSink(sink);
    UIConfig config;
    ASSERT_TRUE(config.FromJson(json::parse(R"({ "UIs": [
        { "ClassName": "UIHome", "template": "Home", "order": 1 },
        { "ClassName": "UIDlgRevive", "template": "DlgRevive" },
        "not a row",
        { "template": "NoName", "order": 3 },
        { "ClassName": "NoTemplate", "order": 3 },
        { "ClassName": "BadOrder", "template": "X", "order": "first" },
        { "ClassName": "UIHome", "template": "SecondHome", "order": 9 } ] })")));
    ASSERT_EQ(config.UIs.size(), 3u);
    EXPECT_EQ(config.UIs[1].ClassName, "UIDlgRevive");
    // A row without an order is kept at 0, unlike a row whose order is not a number, which is
    // dropped.
    EXPECT_EQ(config.UIs[1].order, 0);
    EXPECT_EQ(CountAtLeast(*sink, engine::LogLevel::Warning), 4u);
    EXPECT_TRUE(sink->HasPart("[UIConfig] row 2 is left out"));
    // The first row of a name wins; names are compared exactly.
    ASSERT_NE(config.Find("UIHome"), nullptr);
    EXPECT_EQ(config.Find("UIHome")->templateName, "Home");
    EXPECT_EQ(config.Find("uihome"), nullptr);
    // The root must be an object with a UIs list; an object without that key and a bare array are
    // both refused.
    EXPECT_FALSE(config.FromJson(json::parse(R"({ "screens": [] })")));
    EXPECT_FALSE(config.FromJson(json::parse("[1, 2]")));
    engine::Log::ClearSinks();
}

TEST(UIConfigTest, RowsCompareByOrder) {
    UIFrame::UIInfo early{"A", "A", 1};
    UIFrame::UIInfo late{"B", "B", 2};
    EXPECT_TRUE(early < late);
    EXPECT_FALSE(late < early);
}

class UIScreenTemplatesTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        // The base SetUp has just installed an empty override; dropping it makes the next
        // Instance() load from the resource root, so the root must be set before that call.
        UIConfig::Unload();  // the shipped table
        engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    }
    void TearDown() override {
        engine::Resources::Reset();
        UIFrameTest::TearDown();
    }
};

TEST_F(UIScreenTemplatesTest, TheShippedTableListsTheDemoScreens) {
    const UIConfig& config = UIConfig::Instance();
    ASSERT_NE(config.Find("UIDemoScreen"), nullptr);
    EXPECT_EQ(config.Find("UIDemoScreen")->templateName, "DemoScreen");
    ASSERT_NE(config.Find("UIDlgAsk"), nullptr);
    EXPECT_FALSE(log->HasPart("No instance of UIConfig"));
}

TEST_F(UIScreenTemplatesTest, TheDemoScreenOpensCleanlyAndWorks) {
    UIFrame::UIDemoScreen* demo = UIFrame::UIDemoScreen::Open(world->SceneRoot());
    ASSERT_NE(demo, nullptr);
    Frames(2);
    EXPECT_TRUE(demo->IsShowing());
    EXPECT_TRUE(UISystem::Instance()->haveFullPanel());
    EXPECT_EQ(CountAtLeast(*log, engine::LogLevel::Warning), 0u)
        << (log->Lines().empty() ? "" : log->Lines().front().text);
    ASSERT_EQ(demo->tabs.size(), 3u);
    EXPECT_TRUE(demo->tabs[0]->isSelected());
    EXPECT_TRUE(demo->pager->pages[0]->ActiveSelf());

    // The controls tab, then its question dialog, answered yes.
    engine::Node* controls = demo->GetNode()->Find("Pages/PageControls");
    EXPECT_FALSE(controls->ActiveSelf());
    Click(demo->tabs[1]->GetNode()->WorldPosition());
    EXPECT_TRUE(controls->ActiveSelf());
    EXPECT_FALSE(demo->GetNode()->Find("Pages/PagePager")->ActiveSelf());

    Click(demo->btnAsk->GetNode()->WorldPosition());
    auto* ask = UISystem::Instance()->FindUI<UIFrame::UIDlgAsk>();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->IsShowing());
    EXPECT_EQ(ask->GetNode()->Parent(), UISystem::Instance()->DialogLayer());
    // The button's position is read after this wait, so the click goes to where the button then
    // stands.
    Advance(0.2);
    Click(ask->btnYes->GetNode()->WorldPosition());
    EXPECT_EQ(demo->txtAnswer->text, "You said yes.");
    Advance(0.2);
    EXPECT_FALSE(ask->IsShowing());
}

TEST_F(UIScreenTemplatesTest, TheDemoPagerAndCarouselAnswerSwipes) {
    UIFrame::UIDemoScreen* demo = UIFrame::UIDemoScreen::Open(world->SceneRoot());
    ASSERT_NE(demo, nullptr);
    Frames(2);
    const engine::Vec2 onPage = demo->pager->GetNode()->WorldPosition() + engine::Vec2(0, 440);
    DragTo(onPage, onPage + engine::Vec2(-500, 0));
    Release(onPage + engine::Vec2(-500, 0));
    Advance(0.5);
    EXPECT_EQ(demo->pager->nowShowPageIndex(), 1);
    // Page indexes start at zero and the label counts from one, so index 1 of three pages reads as
    // 2 / 3.
    EXPECT_EQ(demo->pagerProgress->txtText->text, "2 / 3");

    Click(demo->tabs[2]->GetNode()->WorldPosition());
    const engine::Vec2 card = demo->carousel->GetNode()->WorldPosition();
    DragTo(card, card + engine::Vec2(-400, 0));
    Release(card + engine::Vec2(-400, 0));
    Advance(0.5);
    EXPECT_EQ(demo->carouselValue, 1);
    EXPECT_EQ(demo->carouselLabels[1]->text, "1");
    EXPECT_EQ(demo->carouselLabels[1]->GetNode()->Parent()->AnchoredPosition().x, 0.0f);
}

TEST_F(UIScreenTemplatesTest, AnUnknownComponentInAScreenIsLoggedAndTheRestLoads) {
    // One misspelt type costs only that component: the dialog before it and the child's text are
    // still built.
    DefinePanel(
        "Broken", json::array({{{"type", "UIDialogNormal"}}, {{"type", "UIDialogAnimm"}}}),
        json::array({{{"name", "Label"}, {"components", {{{"type", "Text"}, {"text", "still here"}}}}}}));
    UseConfig({{"UIDialogNormal", "Broken", 100}});
    UISystem* system = UISystem::Create(world->SceneRoot());
    auto* dlg = system->ShowPanel<UIFrame::UIDialogNormal>();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(log->HasPart("unknown component type 'UIDialogAnimm'"));
    EXPECT_EQ(dlg->GetNode()->FindChild("Label")->GetComponent<engine::Text>()->text, "still here");
    EXPECT_TRUE(dlg->IsShowing());
}

TEST_F(UIScreenTemplatesTest, FieldsOfTheWrongKindKeepTheirDefaults) {
    // An ease name that is not known and a string where a number belongs are both logged, and the
    // two fields keep OutBack and 0.5.
    DefinePanel("Odd",
                json::array({{{"type", "UIDialogNormal"}, {"transDlg", "@Box"}},
                             {{"type", "UIDialogAnim"}, {"showAnimEase", "Wobbly"}, {"maskFade", "half"}}}),
                json::array({{{"name", "Box"}}}));
    UseConfig({{"UIDialogNormal", "Odd", 100}});
    UISystem* system = UISystem::Create(world->SceneRoot());
    auto* dlg = system->LoadUI<UIFrame::UIDialogNormal>();
    ASSERT_NE(dlg, nullptr);
    auto* anim = dlg->GetNode()->GetComponent<UIFrame::UIDialogAnim>();
    EXPECT_EQ(anim->showAnimEase, engine::Ease::OutBack);
    EXPECT_FLOAT_EQ(anim->maskFade, 0.5f);
    EXPECT_TRUE(log->HasPart("showAnimEase"));
    EXPECT_TRUE(log->HasPart("maskFade"));
}

TEST_F(UIScreenTemplatesTest, AMissingScreenTableLeavesAnEmptyOneWithAWarning) {
    engine::Resources::SetRoot(testing::TempDir());
    // Unload() drops any table already held, so the Instance() call below has to look in the
    // temporary folder.
    UIConfig::Unload();
    EXPECT_TRUE(UIConfig::Instance().UIs.empty());
    EXPECT_TRUE(log->Has("No instance of UIConfig found, using default values"));
}

}  // namespace
