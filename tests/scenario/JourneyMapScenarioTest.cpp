// The journey map in the headless app with the wall clock set and a theme option open: the tree and its
// trunk copies, the nodes' looks, taps on nodes, the way back from a won level (the lighting, a picture
// revealed, a treasure box and a badge handed out with their dialogs, the completed theme and the
// collection), and the coming-soon view without a theme.
#include <string>
#include <vector>

#include "ScenarioFixture.h"
#include "csvdata/TbJourney.h"
#include "engine/World.h"
#include "game/data/JourneyRecord.h"
#include "game/ui/ScreenAnalytics.h"
#include "ui/journey/DlgGetBadge.h"
#include "ui/journey/DlgJourneyNew.h"
#include "ui/journey/DlgJourneyTheme.h"
#include "ui/journey/DlgOpenBox.h"
#include "ui/journey/UIPage_Collection.h"
#include "ui/journey/UIPage_Levels.h"
#include "ui/journey/UIPage_Theme.h"
#include "uiframe/UISystem.h"

namespace scenario {
namespace {

using Tavrin::DlgGetBadge;
using Tavrin::DlgJourneyCompleted;
using Tavrin::DlgJourneyEnd;
using Tavrin::DlgJourneyNew;
using Tavrin::DlgOpenBox;
using Tavrin::JourneyRecord;
using Tavrin::UIItem_LevelNode;
using Tavrin::UIPage_Levels;
using Tavrin::UIPage_Theme;

constexpr uint64_t kMapSeed = 5;

class JourneyMapScenario : public ClassicScenario {
  protected:
    void SetUp() override {
        ClassicScenario::SetUp();
        Open(kMapSeed);
    }
    void TearDown() override {
        UIPage_Levels::startLevelOrder = 0;
        ClassicScenario::TearDown();
        CsvData::TbJourneyList::Unload();
    }

    /// Theme 1 open for the whole of December 2026 (the clock stands on the 24th).
    static void OpenTheme() {
        SetRemote({{"theme_opts",
                    R"({"themeType":1,"beginTime":"2026-12-01T00:00:00","endTime":"2026-12-31T23:59:59",)"
                    R"("openDate":"DEC 2026"})"}});
    }
    /// A theme 1 of `count` plain levels (the shipped table has 20, with boxes and badges).
    static void PlainTheme(int count) {
        std::string text =
            "ID,ThemeType,OrderId,LevelId,RewardType,RewardId,TargetType,TargetScore,TargetItems\n";
        for (int i = 1; i <= count; ++i) text += fmt::format("{0},1,{0},{1},0,0,1,300,\n", i, 100 + i);
        CsvData::TbJourneyList::LoadFromText(text);
    }
    static JourneyRecord& Record() { return GameGloble::journeyRecord(); }
    static Tavrin::ThemeData& Theme() {
        Record().CheckNowTheme();
        return *Record().nowTheme();
    }
    /// As if the level of `order` was just won after being started from the map.
    static void WonFromMap(int order) {
        Tavrin::ThemeData& theme = Theme();
        theme.nowLevelOrder = order;
        auto row = Record().GetNowJourney();
        ASSERT_TRUE(row);
        GameGloble::nowJourney = row;
        UIPage_Levels::startLevelOrder = order;
        Record().OnLevelWon(*row);
    }

    /// Loads the scene "Journey" and runs until its map has started.
    void OpenMap() {
        const UIPage_Theme* before = UIPage_Theme::Instance;
        ASSERT_EQ(Run("scene Journey\n"), "");
        for (int i = 0; i < 60 && (!UIPage_Theme::Instance || UIPage_Theme::Instance == before); ++i) Step();
        ASSERT_TRUE(Map()) << "the journey map never showed";
        // The map starts in the first frame it is on screen.
        Step();
        mapStartedAt = Now();
    }
    UIPage_Levels* Map() const {
        UIPage_Theme* page = UIPage_Theme::Instance;
        return page ? page->uiLevels.Get() : nullptr;
    }
    UIItem_LevelNode& Node(int order) const {
        UIItem_LevelNode* node = Map()->LevelOfOrder(order);
        EXPECT_TRUE(node) << "no node for level " << order;
        return *node;
    }
    std::string NodePath(int order) const { return Node(order).GetNode()->Path(); }
    static bool InputOn() {
        auto* ui = UIFrame::UISystem::Existing();
        return ui && ui->MainLayerInput()->blocksRaycasts;
    }
    bool PlayShown() const { return Map()->btnPlay->GetNode()->ActiveInHierarchy(); }
    bool CongratsShown() const { return Map()->objBtnCongrats->ActiveInHierarchy(); }
    template <class T>
    static T* Dialog() {
        auto* ui = UIFrame::UISystem::Existing();
        return ui ? ui->FindUI<T>() : nullptr;
    }
    template <class T>
    static bool Showing() {
        auto* ui = UIFrame::UISystem::Existing();
        return ui && ui->CheckUIShow<T>();
    }
    void Press(const std::string& path) { ASSERT_EQ(Run("press " + path + "\n"), "") << path; }
    /// A tap in the middle of the screen (the reward dialogs take it anywhere).
    void TapMiddle() { ASSERT_EQ(Run("tap 0 0\n"), ""); }
    /// Runs until the lighting sequence has taken its first step (the frame after the map's start).
    void RunToSequence() {
        for (int i = 0; i < 10 && !Map()->IsLighting(); ++i) Step();
        ASSERT_TRUE(Map()->IsLighting());
        Step();
        sequenceAt = Now();
    }
    static int Rotates() { return Model().RotateNum.Value(); }
    size_t LogCount(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : app->LogCapture().Lines()) n += line.text == text;
        return n;
    }
    /// A tap on the middle of a node that takes taps without being a button.
    void TapOn(const engine::Node& node) {
        const engine::Vec2 at = node.WorldRect().Center();
        ASSERT_EQ(Run(fmt::format("tap {} {}\n", at.x, at.y)), "");
    }

    double mapStartedAt = 0.0;
    double sequenceAt = 0.0;
};

TEST_F(JourneyMapScenario, TrunkCopiesGiveEveryLevelAPlace) {
    OpenTheme();
    struct Case {
        int levels;
        size_t copies;
    };
    // Root 3 places, trunk 5: (J − 3 − 5) / 5 + 1 copies, the division truncated towards zero.
    for (const Case c : {Case{3, 0}, Case{8, 1}, Case{12, 1}, Case{13, 2}, Case{20, 3}}) {
        SCOPED_TRACE(c.levels);
        PlainTheme(c.levels);
        // A new player's record, which finds the theme's levels afresh.
        Record().Reset();
        GameGloble::_journeyRecord.ThisRun().reset();
        OpenMap();
        UIPage_Levels& map = *Map();
        EXPECT_EQ(map.lstTreeNodes.size(), c.copies);
        EXPECT_EQ(map.lstNodes.size(), 3 + 5 * (1 + c.copies));
        EXPECT_EQ(map.lstTreeNodesPics.size(), 5 * (1 + c.copies));
        ASSERT_EQ(map.lstLevels.size(), size_t(c.levels));
        // Each level on the next place, both named after it, climbing.
        for (int k = 0; k < c.levels; ++k) {
            engine::Node* place = map.lstNodes[size_t(k)].Get();
            EXPECT_EQ(place->Name(), fmt::format("Level_{}", k + 1));
            EXPECT_EQ(map.lstLevels[size_t(k)]->GetNode()->Parent(), place);
            if (k > 0) {
                EXPECT_GT(map.NodeHeight(*place), map.NodeHeight(*map.lstNodes[size_t(k - 1)].Get()));
            }
        }
        // The tree ends 200 above its last node.
        const auto& last = *map.lstLevels.back()->GetNode();
        EXPECT_NEAR(map.content->Size().y, map.NodeHeight(last) + 200.0f, 0.5f);
    }
}

TEST_F(JourneyMapScenario, NodesShowTheirLevelsAndOnlyTheCurrentOneStarts) {
    OpenTheme();
    Theme().nowLevelOrder = 4;
    OpenMap();
    Advance(0.2);
    // Levels below the current one are won, the current glows, the rest wait; the box of level 3 is
    // open, the badge of level 5 a shadow.
    EXPECT_TRUE(Node(1).isFinish);
    EXPECT_TRUE(Node(3).isFinish);
    EXPECT_EQ(Node(3).nodeType, UIItem_LevelNode::NodeType::TreasureBox);
    EXPECT_EQ(Node(3).boxSkeleton->CurrentAnimationName(), "Opened");
    EXPECT_TRUE(Node(4).isNow);
    EXPECT_TRUE(Node(4).objDropGlow->ActiveSelf());
    EXPECT_EQ(Node(4).txtLevel->text, "4");
    EXPECT_FALSE(Node(5).isFinish);
    EXPECT_EQ(Node(5).nodeType, UIItem_LevelNode::NodeType::Badge);
    EXPECT_LT(Node(5).imgBadgeIcon->color.a, 1.0f);
    EXPECT_EQ(Node(8).boxSkeleton->CurrentAnimationName(), "Closed");
    EXPECT_TRUE(PlayShown());
    EXPECT_FALSE(CongratsShown());
    EXPECT_EQ(Map()->txtDate->text, "DEC 2026");

    // Finished and future nodes take no tap.
    for (int order : {2, 5, 9}) {
        Press(NodePath(order));
        Advance(0.3);
        EXPECT_EQ(app->World().ActiveSceneName(), "Journey") << order;
        EXPECT_EQ(UIPage_Levels::startLevelOrder, 0);
    }
    // The current one starts its level.
    Press(NodePath(4));
    for (int i = 0; i < 120 && app->World().ActiveSceneName() != "Game"; ++i) Step();
    EXPECT_EQ(app->World().ActiveSceneName(), "Game");
    EXPECT_EQ(UIPage_Levels::startLevelOrder, 4);
    ASSERT_TRUE(GameGloble::nowJourney);
    EXPECT_EQ(GameGloble::nowJourney->OrderId, 4);
    EXPECT_EQ(GameGloble::gameMode, Tavrin::GameMode::ThemeJourney);
}

TEST_F(JourneyMapScenario, BackFromAPlainWinTheNodeLightsAPictureAppearsAndTheNextLevelIsCurrent) {
    OpenTheme();
    WonFromMap(4);
    OpenMap();
    RunToSequence();
    UIPage_Levels& map = *Map();
    // The first picture of the theme stands below node 4: the climb passes it now.
    Tavrin::UIItem_TreeNodePicture& picture = *map.lstTreeNodesPics[0].Get();
    EXPECT_FALSE(picture.IsShown());
    EXPECT_FALSE(InputOn());
    EXPECT_FALSE(PlayShown());
    EXPECT_FALSE(Node(4).isFinish);

    const double frame = app->Options().frameTime;
    RunTo(sequenceAt + 0.5 - frame);
    EXPECT_FALSE(Node(4).isFinish);
    RunTo(sequenceAt + 0.5 + frame);
    EXPECT_TRUE(Node(4).isFinish);
    EXPECT_FALSE(picture.IsShown());
    // Half a second later the picture grows in; two seconds after that the next level glows.
    RunTo(sequenceAt + 1.0 + frame);
    EXPECT_TRUE(picture.IsShown());
    EXPECT_TRUE(picture.imgAnimPicture->GetNode()->ActiveSelf());
    RunTo(sequenceAt + 3.0 + frame);
    EXPECT_TRUE(Node(5).isNow);
    EXPECT_FALSE(InputOn());
    RunTo(sequenceAt + 3.5 + frame);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(map.nowLevel.Get(), &Node(5));
    EXPECT_FALSE(map.IsLighting());
    EXPECT_EQ(UIPage_Levels::startLevelOrder, 0);
    // A plain level hands nothing out.
    EXPECT_FALSE(Showing<DlgOpenBox>());
    EXPECT_FALSE(Showing<DlgGetBadge>());
}

TEST_F(JourneyMapScenario, BackFromABoxWinTheBoxShakesOpensAndItsPropsAreAddedOnce) {
    OpenTheme();
    WonFromMap(3);  // level 3 holds box 1: one rotate prop
    const int rotates = Rotates();
    OpenMap();
    RunToSequence();
    const double frame = app->Options().frameTime;
    // Lit after half a second, the box shakes for 0.6 s after another half.
    RunTo(sequenceAt + 1.0 + frame);
    EXPECT_TRUE(Node(3).isFinish);
    EXPECT_EQ(Node(3).boxSkeleton->CurrentAnimationName(), "Shake");
    RunTo(sequenceAt + 1.6 - frame);
    EXPECT_FALSE(Showing<DlgOpenBox>());
    EXPECT_EQ(Rotates(), rotates);
    RunTo(sequenceAt + 1.6 + frame);
    ASSERT_TRUE(Showing<DlgOpenBox>());
    EXPECT_EQ(Rotates(), rotates + 1);
    EXPECT_EQ(Theme().openedBoxCount, 1);
    DlgOpenBox& box = *Dialog<DlgOpenBox>();
    EXPECT_TRUE(box.objRotate->ActiveSelf());
    EXPECT_EQ(box.txtRotateCount->text, "x1");
    EXPECT_FALSE(box.objSingle->ActiveSelf());

    // Taps while it falls do nothing; the first after it settles opens it, the next closes it.
    EXPECT_EQ(box.boxState, DlgOpenBox::BoxState::Down);
    TapMiddle();
    EXPECT_EQ(box.boxState, DlgOpenBox::BoxState::Down);
    EXPECT_EQ(box.boxSkeleton->CurrentAnimationName(), "Down");
    Advance(0.7);
    EXPECT_EQ(box.boxState, DlgOpenBox::BoxState::CloseIdle);
    EXPECT_EQ(box.boxSkeleton->CurrentAnimationName(), "Idle Close");
    TapMiddle();
    EXPECT_EQ(box.boxState, DlgOpenBox::BoxState::Open);
    EXPECT_EQ(box.boxSkeleton->CurrentAnimationName(), "Open");
    EXPECT_TRUE(box.objOpenEffect->ActiveSelf());
    // The props inside show with the opening.
    Advance(0.1);
    EXPECT_EQ(box.animator->CurrentStateName(), "Opened");
    EXPECT_TRUE(box.objRotate->ActiveInHierarchy());
    // The one kind of prop it holds stands in the middle.
    EXPECT_NEAR(box.objRotate->WorldRect().Center().x, 0.0f, 1.0f);
    TapMiddle();
    EXPECT_EQ(box.boxState, DlgOpenBox::BoxState::Open);
    Advance(0.8);
    EXPECT_EQ(box.boxState, DlgOpenBox::BoxState::OpenIdle);
    EXPECT_FALSE(InputOn());
    TapMiddle();
    // The box on the map stands open; the next level is current once the map takes touches again.
    EXPECT_EQ(Node(3).boxSkeleton->CurrentAnimationName(), "Opened");
    Advance(0.4 + 0.5 + 0.1);
    EXPECT_FALSE(Showing<DlgOpenBox>());
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(Node(4).isNow);
    EXPECT_TRUE(PlayShown());
    EXPECT_EQ(Rotates(), rotates + 1);
    EXPECT_EQ(Theme().openedBoxCount, 1);
}

TEST_F(JourneyMapScenario, BackFromTheLastLevelItsBadgeThenTheCompletedThemeThenTheCollection) {
    OpenTheme();
    WonFromMap(20);  // the theme's last level, with badge 14
    ASSERT_TRUE(Theme().allFinished);
    OpenMap();
    RunToSequence();
    const double frame = app->Options().frameTime;
    RunTo(sequenceAt + 1.0 + frame);
    EXPECT_TRUE(Node(20).isFinish);
    // The badge leaves its node (0.2 s) while the node shakes for 0.6 s; then its dialog shows it.
    RunTo(sequenceAt + 1.6 - frame);
    EXPECT_FALSE(Showing<DlgGetBadge>());
    EXPECT_NEAR(Node(20).imgBadgeIcon->GetNode()->LocalScale().x, 0.0f, 1e-3f);
    RunTo(sequenceAt + 1.6 + frame);
    ASSERT_TRUE(Showing<DlgGetBadge>());
    const double shownAt = Now() - frame;
    EXPECT_EQ(Theme().ownedBadges, std::vector<int>{14});
    EXPECT_FALSE(Node(20).objBadge->ActiveSelf());
    DlgGetBadge& badge = *Dialog<DlgGetBadge>();
    EXPECT_EQ(badge.imgIcon->sprite, "badge_1_4");

    // Taps within its first second do nothing.
    RunTo(shownAt + 0.5);
    TapMiddle();
    EXPECT_FALSE(badge.IsFlyingBack());
    RunTo(shownAt + 0.95);
    TapMiddle();
    EXPECT_FALSE(badge.IsFlyingBack());
    RunTo(shownAt + 1.05);
    TapMiddle();
    EXPECT_TRUE(badge.IsFlyingBack());
    // It flies back onto its node and shrinks there: 0.2 s wait and 0.5 s of scaling.
    Advance(0.6);
    EXPECT_TRUE(Showing<DlgGetBadge>());
    Advance(0.15);
    EXPECT_FALSE(Showing<DlgGetBadge>());
    EXPECT_TRUE(Node(20).objBadge->ActiveSelf());
    EXPECT_EQ(Node(20).imgBadgeIcon->color.a, 1.0f);
    EXPECT_NEAR(Node(20).imgBadgeIcon->GetNode()->LocalScale().x, 1.0f, 1e-3f);

    // The completed dialog follows a second later and acknowledges the theme.
    EXPECT_FALSE(Showing<DlgJourneyCompleted>());
    Advance(1.05);
    ASSERT_TRUE(Showing<DlgJourneyCompleted>());
    EXPECT_TRUE(Theme().isEnd);
    EXPECT_TRUE(JourneyRecord::Load().themeDatas.front().isEnd);
    // No level is left: the congratulation button instead of play.
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(CongratsShown());
    EXPECT_FALSE(PlayShown());

    // Closing it turns the journey tab to the collection, which shows the badge.
    Press(Dialog<DlgJourneyCompleted>()->btnOk->GetNode()->Path());
    Advance(0.5 + 0.5 + 0.1);
    UIPage_Theme& page = *UIPage_Theme::Instance;
    EXPECT_EQ(page.ShownPage(), 1);
    EXPECT_FALSE(Map()->GetNode()->ActiveInHierarchy());
    Tavrin::UIPage_Collection& collection = *page.uiCollection.Get();
    ASSERT_TRUE(collection.GetNode()->ActiveInHierarchy());
    Tavrin::UIItem_Collection& entry = *collection.lstCollections.front().Get();
    EXPECT_TRUE(entry.lstBadges[0]->GetNode()->ActiveSelf());
    EXPECT_EQ(entry.lstBadges[0]->imgIcon->sprite, "badge_1_4");
    EXPECT_FALSE(entry.lstBadges[1]->GetNode()->ActiveSelf());
    EXPECT_FALSE(entry.objTimeText->ActiveSelf());
    EXPECT_EQ(entry.txtDate->text, "DEC 2026");
    EXPECT_TRUE(page.tabBtnCollection->isSelected());
}

TEST_F(JourneyMapScenario, AMapLeftDuringItsLightingStopsAndTakesTouchesAgain) {
    OpenTheme();
    WonFromMap(4);
    OpenMap();
    RunToSequence();
    Advance(0.7);
    ASSERT_FALSE(InputOn());
    Map()->GetNode()->SetActive(false);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(Map()->IsLighting());
    EXPECT_FALSE(Map()->movingTweener.IsActive());
    Advance(4.0);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(Node(5).isNow);
}

TEST_F(JourneyMapScenario, WithoutAnOpenThemeTheMapShowsTheComingSoonPicture) {
    struct Case {
        const char* option;
        bool dateShown;
    };
    const Case cases[] = {
        // A theme that opens in January: its date shows.
        {R"({"themeType":2,"beginTime":"2027-01-05T00:00:00","endTime":"2027-01-31T23:59:59","openDate":"JAN 2027"})",
         true},
        {R"({"themeType":0})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        SetRemote({{"theme_opts", c.option}});
        GameGloble::_journeyRecord.ThisRun().reset();
        OpenMap();
        UIPage_Levels& map = *Map();
        EXPECT_TRUE(map.lstLevels.empty());
        Tavrin::UIItem_TreeNodePicture& first = *map.treeTrunk->lstPictures[0].Get();
        EXPECT_EQ(first.Sprite(), "journey_coming_soon");
        EXPECT_TRUE(first.IsShown());
        EXPECT_FALSE(PlayShown());
        EXPECT_FALSE(CongratsShown());
        EXPECT_TRUE(map.objComingSoon->ActiveSelf());
        EXPECT_EQ(map.objDate->ActiveSelf(), c.dateShown);
        if (c.dateShown) {
            EXPECT_EQ(map.txtDate->text, "JAN 2027");
        }
    }
}

TEST_F(JourneyMapScenario, TheNewThemeHintReportsItselfAndItsSwitchStopsTheDailyHint) {
    OpenTheme();
    OpenMap();
    std::vector<std::pair<std::string, std::string>> reports;
    auto listening =
        Tavrin::ScreenAnalytics::onReport.Connect([&](Tavrin::ScreenAnalytics::Kind, const std::string& name,
                                                      const Orvane::Toolkits::AnalyticsProperties& p) {
            if (name.rfind("popup_", 0) == 0)
                reports.emplace_back(name, p.empty() ? "" : p.front().first + "=" + p.front().second.Text());
        });
    auto& ui = *UIFrame::UISystem::Existing();
    ui.ShowPanel<DlgJourneyNew>();
    Advance(0.3);
    DlgJourneyNew& hint = *Dialog<DlgJourneyNew>();
    EXPECT_EQ(hint.imgThemePicture->sprite, "journey_1_map_0");
    EXPECT_TRUE(JourneyRecord::Load().hinted);
    TapOn(*hint.toggle->GetNode());
    EXPECT_TRUE(Record().notHint);
    EXPECT_TRUE(JourneyRecord::Load().notHint);
    Press(hint.btnClose->GetNode()->Path());
    EXPECT_FALSE(Showing<DlgJourneyNew>());
    // Shown once more, it is not the first time; Go plays the level to play from the map on screen.
    ui.ShowPanel<DlgJourneyNew>();
    Advance(0.3);
    Press(hint.btnGo->GetNode()->Path());
    const std::vector<std::pair<std::string, std::string>> expected{{"popup_show", "is_first=True"},
                                                                    {"popup_click", "remind_switch=False"},
                                                                    {"popup_show", "is_first=False"},
                                                                    {"popup_click", "remind_switch=False"}};
    EXPECT_EQ(reports, expected);
    for (int i = 0; i < 120 && app->World().ActiveSceneName() != "Game"; ++i) Step();
    EXPECT_EQ(app->World().ActiveSceneName(), "Game");
    EXPECT_EQ(UIPage_Levels::startLevelOrder, 1);
}

TEST_F(JourneyMapScenario, AThemeThatClosedWhileOnTheMapIsAcknowledgedByItsEndNotice) {
    OpenTheme();
    OpenMap();
    Advance(0.2);
    ASSERT_TRUE(Map()->nowLevel);
    ASSERT_EQ(Run("now \"2027-01-01 10:00:00\"\n"), "");
    // The level to play no longer starts: the map goes to its coming-soon view behind the notice.
    Press(NodePath(1));
    EXPECT_EQ(app->World().ActiveSceneName(), "Journey");
    EXPECT_TRUE(Showing<DlgJourneyEnd>());
    EXPECT_TRUE(Map()->lstLevels.empty());
    EXPECT_TRUE(Map()->objComingSoon->ActiveSelf());
    EXPECT_TRUE(JourneyRecord::Load().themeDatas.front().isEnd);
    EXPECT_EQ(LogCount("[ThinkData] OnThemeEnd:1"), 1u);
    Advance(0.3);  // the notice grows in
    Press(Dialog<DlgJourneyEnd>()->btnOk->GetNode()->Path());
    EXPECT_FALSE(Showing<DlgJourneyEnd>());
    // Acknowledged once: showing it again reports nothing more.
    UIFrame::UISystem::Existing()->ShowPanel<DlgJourneyEnd>();
    EXPECT_EQ(LogCount("[ThinkData] OnThemeEnd:1"), 1u);
}

TEST_F(JourneyMapScenario, ALevelMissingFromTheLevelTableStartsNothingFromItsNode) {
    OpenTheme();
    CsvData::TbJourneyList::LoadFromText(
        "ID,ThemeType,OrderId,LevelId,RewardType,RewardId,TargetType,TargetScore,TargetItems\n"
        "1,1,1,99999,0,0,1,300,\n"
        "2,1,2,102,0,0,1,300,\n");
    OpenMap();
    Advance(0.2);
    Press(NodePath(1));
    Advance(0.5);
    EXPECT_EQ(app->World().ActiveSceneName(), "Journey");
    EXPECT_EQ(UIPage_Levels::startLevelOrder, 0);
    EXPECT_TRUE(Node(1).isNow);
}

}  // namespace
}  // namespace scenario
