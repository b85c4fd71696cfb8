// What a returning player finds after the app was closed at an awkward moment or its store was damaged:
// never a game that cannot go on, never a lost gift. The store is the real SQLite file each time.

#include "GuideScenarioFixture.h"
#include "engine/SqlitePreferenceStore.h"

namespace scenario {
namespace {

constexpr uint64_t kResumeSeed = 23;
// The tests write these keys straight into the store, so they must match the app's own keys letter
// for letter; otherwise the app opens as if nothing had been saved.
constexpr const char* kCellsKey = "PersistenceData_System.String_GameLevelSystemallBlockRecordDataStr";
constexpr const char* kShapesKey = "PersistenceData_System.String_GameLevelSystemallBlockShapeDataStr";
constexpr const char* kGuideKey = "PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex";
// Two filled cells at the left end of row 7, the ones the first test looks for as Cell(7, 0) and
// Cell(7, 1).
constexpr const char* kTwoCells =
    R"({"target":[{"rowID":7,"columnID":0,"blockID":3},{"rowID":7,"columnID":1,"blockID":3}]})";

class ResumeScenarioTest : public GuideScenario {
  protected:
    /// Writes into the store file before the app opens it.
    void Store(const std::function<void(engine::PreferenceStore&)>& write) {
        auto store = engine::SqlitePreferenceStore::Open((DataDir() / "preferences.db").string());
        write(*store);
        // The app opened next reads the same file, so the values have to be written out before
        // this returns.
        store->Flush();
    }
    std::string StoredString(const std::string& key) {
        return engine::SqlitePreferenceStore::Open((DataDir() / "preferences.db").string())->GetString(key);
    }
    // Matches a part of any captured line. It reads through `app`, which Close resets, so call it
    // while the app is still open.
    bool LogHas(const std::string& part) const {
        for (const auto& l : app->LogCapture().Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    /// A new player plays the three guide steps; answers once the last step's drop has landed.
    void PlayTheGuideToItsLastDrop() {
        Advance(1.8);
        // A failed ASSERT in here leaves only this helper; the calling test carries on with its
        // next statement.
        ASSERT_EQ(DropResult(1, 3, 3), "placed");
        Advance(1.5 + 2.0 + 1.3);
        // The second step wants the shape in slot 1 turned before it is dropped, hence the button
        // first and then the tap on the slot.
        Press(RotateButton());
        TapSlot(1);
        Advance(0.5);
        ASSERT_EQ(DropResult(1, 4, 4), "placed");
        Advance(1.5 + 2.0 + 1.3);
        Press(OneBlockButton());
        Advance(0.5);
        ASSERT_EQ(DropResult(2, 7, 6), "placed");
        // The guide already counts as finished here, before the gift dialog appears. Both callers
        // start from that gap.
        ASSERT_TRUE(Guide().HasFinishAllGuide());
    }
    void ExpectFreshClassicGame() {
        EXPECT_EQ(GameGloble::gameState, GameState::Playing);
        EXPECT_EQ(FilledCount(), 0) << "not the guide's last board";
        // SlotShapeId answers -1 for an empty slot, so 0 and above means that a shape was dealt.
        for (int i = 0; i < 3; ++i) EXPECT_GE(SlotShapeId(i), 0) << "slot " << i;
    }
    int FilledCount() const {
        int n = 0;
        for (Block* b : Board()->allBlocks) n += b->isFilled ? 1 : 0;
        return n;
    }
};

struct DamagedSlots {
    const char* name;
    const char* shapes;
};

TEST_F(ResumeScenarioTest, ASavedGameWithoutUsableSlotsGoesOnWithFreshShapes) {
    // Each entry fails at a different point: no text, a list without entries, JSON cut off midway,
    // a shape ID that does not exist, and index 7 where the slots are 0 to 2. All must end in the
    // same fresh deal.
    const DamagedSlots cases[] = {
        {"no slot list", ""},
        {"an empty list", R"({"target":[]})"},
        {"unreadable text", R"({"target":[{"index":0,)"},
        {"only unknown shapes", R"({"target":[{"index":0,"shapeID":9999,"imageIndex":0,"rotateType":0}]})"},
        {"slots off the row", R"({"target":[{"index":7,"shapeID":3,"imageIndex":0,"rotateType":0}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store([&](engine::PreferenceStore& s) {
            // The cases share one data folder, so whatever the previous run saved has to go first.
            s.DeleteAll();
            // With the guide stored as done, the app resumes the saved game instead of starting
            // the guide.
            s.SetInt(kGuideKey, 3);
            s.SetString(kCellsKey, kTwoCells);
            s.SetString(kShapesKey, c.shapes);
            s.SetInt("PersistenceData_System.Int32_GameModel_NowScore", 40);
        });
        OpenNewPlayer(kResumeSeed, {}, /*onDisk=*/true);
        Advance(1.0);
        EXPECT_EQ(GameGloble::gameState, GameState::Playing);
        EXPECT_TRUE(Cell(7, 0)->isFilled && Cell(7, 1)->isFilled) << "the saved board is back";
        EXPECT_EQ(Score(), 40);
        for (int i = 0; i < 3; ++i) EXPECT_GE(SlotShapeId(i), 0) << "slot " << i << " dealt afresh";
        // Shows that the shapes came from the fallback for unusable slots, not from some other
        // deal.
        EXPECT_TRUE(LogHas("the saved slots hold no shape"));
        Close();
    }
}

TEST_F(ResumeScenarioTest, ClosingBetweenTheLastGuideDropAndTheGiftKeepsTheGiftAndStartsAFreshGame) {
    OpenNewPlayer(kResumeSeed, {}, /*onDisk=*/true);
    PlayTheGuideToItsLastDrop();
    // The board's check after the drop has run; the gift dialog is still 1 s away.
    Advance(1.0);
    Close();

    // Nothing is written by hand in between: this run sees just what the first one left in the
    // file.
    OpenNewPlayer(kResumeSeed, {}, /*onDisk=*/true);
    Advance(0.5);
    EXPECT_TRUE(Guide().HasFinishAllGuide());
    EXPECT_EQ(Model().RotateNum.Value(), Orvane::Toolkits::CloudConfig::defRotateCount());
    EXPECT_EQ(Model().OneBlockNum.Value(), Orvane::Toolkits::CloudConfig::defOneBlockCount());
    EXPECT_EQ(RotateButton()->ownCount, Orvane::Toolkits::CloudConfig::defRotateCount());
    ExpectFreshClassicGame();
}

TEST_F(ResumeScenarioTest, TheBackKeyOnTheGiftShowsTheGivenCountsOnTheButtons) {
    OpenNewPlayer(kResumeSeed, {}, /*onDisk=*/true);
    PlayTheGuideToItsLastDrop();
    // The dialog comes about 2 s after the drop, so 2.1 s is just past its appearance.
    Advance(2.1);
    auto* node = app->World().SceneRoot().FindDeep("DlgGetProps");
    auto* gift = node ? node->GetComponent<Tavrin::DlgGetProps>() : nullptr;
    ASSERT_TRUE(gift && gift->IsShowing());
    app->Back();
    EXPECT_FALSE(gift->IsShowing());
    // Checked before any further frame runs, so the buttons must be up to date as soon as Back
    // returns.
    for (auto* button : {RotateButton(), OneBlockButton()}) {
        EXPECT_EQ(button->ownCount, 1);
        EXPECT_FALSE(button->objAd->ActiveSelf()) << "no video is asked for a prop that is held";
    }
    Advance(1.0);
    ExpectFreshClassicGame();
}

TEST_F(ResumeScenarioTest, AStoredGuideStepOutOfRangeCountsAsDone) {
    // Covers the nearest values outside the range, -1 and 4, and both ends of int. The smallest
    // int is written as a subtraction because 2147483648 does not fit an int, and the list needs a
    // single type.
    for (int stored : {-1, -2147483647 - 1, 4, 2147483647}) {
        SCOPED_TRACE(stored);
        Store([&](engine::PreferenceStore& s) {
            s.DeleteAll();
            s.SetInt(kGuideKey, stored);
        });
        OpenNewPlayer(kResumeSeed, {}, /*onDisk=*/true);
        EXPECT_FALSE(GameGloble::IsGuiding());
        EXPECT_TRUE(LogHas("stored guide step " + std::to_string(stored) + " is out of range"));
        Advance(1.0);
        ExpectFreshClassicGame();
        Close();
        // Read after Close, so that anything the app wrote while running or shutting down would
        // show up here.
        EXPECT_EQ(
            engine::SqlitePreferenceStore::Open((DataDir() / "preferences.db").string())->GetInt(kGuideKey),
            stored)
            << "left as it was";
    }
}

}  // namespace
}  // namespace scenario
