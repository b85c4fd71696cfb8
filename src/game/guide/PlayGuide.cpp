/*
 * Runs the guide's steps on the play screen. StartGuide lays out the step's board and slots and,
 * after a delay, shows a drag hint or points the hand at the prop button to press. While the
 * player drags, OnShapeSelected marks the targets and CheckPlaceTargePos judges the drop.
 * OnGuidePlaced then moves to the next step or, after the last, shows the gift and begins the
 * first classic game; SkipGuide leaves early. Delayed work remembers its step's index and checks
 * it with StillAt, because the player may have moved on or skipped meanwhile.
 */
#include "game/guide/PlayGuide.h"

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardSize.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GameGuideSystem.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/guide/UIGuideToast.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/PropSwitches.h"
#include "game/play/ShapeContainer.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "props/DlgGetProps.h"
#include "props/PropManager.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

// Keeps the (column, row) order of `guideTargetDatas`; the drag end, by contrast, is (row,
// column).
std::vector<std::pair<int, int>> Targets(const GameGuideData& data) {
    std::vector<std::pair<int, int>> targets;
    for (const GuidePos& t : data.guideTargetDatas) targets.emplace_back(t.x, t.y);
    return targets;
}

GameLevelSystem* LevelsIfMade() {
    Game& game = Game::Instance();
    return game.SystemGroup->HasSystem<GameLevelSystem>() ? game.GetSystem<GameLevelSystem>() : nullptr;
}

}  // namespace

GameGuideSystem* PlayGuide::System() {
    Game& game = Game::Instance();
    return game.SystemGroup->HasSystem<GameGuideSystem>() ? game.GetSystem<GameGuideSystem>() : nullptr;
}

GameGuideManager* PlayGuide::Presenter() {
    return GameGuideManager::IsInited() ? GameGuideManager::Instance() : nullptr;
}

// Null when the step asks for no prop or there is no prop manager; StartGuide and PointAtProp then
// leave the buttons alone.
UIPropButton* PlayGuide::GuidedButton(const GameGuideData& data) {
    PropManager* props = PropManager::Existing();
    if (!props) return nullptr;
    if (data.itemGuide == 1) return props->propRotate.Get();
    if (data.itemGuide == 2) return props->propOneBlock.Get();
    return nullptr;
}

// A correct drop raises the index and a skip sets it to 3, so a callback booked for step 1 no
// longer matches after either. A true answer also means the guide system exists and the step has
// data, which is why callers use both without a null check.
bool PlayGuide::StillAt(int index) {
    const GameGuideSystem* guide = System();
    return guide && GameGloble::IsGuiding() && guide->Index() == index;
}

void PlayGuide::StopListening() {
    propOn_.Disconnect();
    propOff_.Disconnect();
}

void PlayGuide::StartGuide(BlockGameManager& game) {
    GameGuideSystem* guide = System();
    if (!guide) return;
    // Drops the prop connections of an earlier step or an earlier start of this one, which would
    // otherwise answer button changes for the wrong board.
    StopListening();
    GameGuideManager* presenter = Presenter();
    if (presenter) presenter->GuideStart();
    // Needed only at the very start: EnterNextGuide already passes over disabled steps later on.
    // If every step is switched off, the index becomes 3 and there are no data to start with.
    if (guide->Index() == 0) guide->OnGuideStart();
    const GameGuideData* data = guide->GetNowGuideData();
    if (!data) {
        engine::Log::Warning("[GameGuide] no guide step left to start");
        return;
    }
    const int index = guide->Index();
    // Step 0 reports 4 (guide1), step 1 reports 6 (guide2), step 2 reports 8 (guide3); the odd
    // numbers between them are the finishes sent by OnGuidePlaced.
    NewPlayerSteps::OnStep(index * 2 + 4);
    // The top bar reads the guide's scores when it becomes active.
    if (engine::Node* top = game.topUIObj.Get()) {
        top->SetActive(false);
        top->SetActive(true);
    }
    guide->ResetGuideScore();
    if (GameLevelSystem* levels = LevelsIfMade()) levels->guideBoardInPlay = true;
    if (BlockShapeManager* shapes = game.shapeManager.Get()) shapes->StartGameFromRecord(data->shapeDatas);
    if (BlockBoardManager* board = game.boardManager.Get())
        for (const BlockRecordData& cell : data->blockDatas)
            if (Block* block = board->GetBlock(cell.rowID, cell.columnID)) block->SetBlockId(cell.blockID);
    if (UIPropButton* button = GuidedButton(*data)) {
        button->SetGuideMe(true);
        // The hand waits on the button until its taps begin, so the step never looks idle.
        if (presenter) presenter->RestHandAt(button->centerPos());
    }

    Extentions::DelayDoAction(game, kHintDelay, [self = weak_from_this(), &game, index] {
        auto me = self.lock();
        if (!me || !StillAt(index)) return;
        const GameGuideData* step = System()->GetNowGuideData();
        if (step->itemGuide == 1 || step->itemGuide == 2)
            me->PointAtProp(game, index);
        else
            RunDragHint(game, *step);
    });
}

// Called after the opening delay, and again each time the rotate mode is switched off before the
// step is solved. Old connections are dropped first, so one press is not handled twice.
void PlayGuide::PointAtProp(BlockGameManager& game, int index) {
    const GameGuideData* data = System()->GetNowGuideData();
    UIPropButton* button = data ? GuidedButton(*data) : nullptr;
    if (!button) return;
    StopListening();
    button->SetGuideMe(true);
    if (GameGuideManager* presenter = Presenter()) presenter->HandClick(button->centerPos());
    engine::Ref<UIPropButton> guided(button);
    engine::Ref<BlockGameManager> play(&game);
    propOn_ = button->onEnabledChange.Connect([this, guided, play, index](bool on) {
        BlockGameManager* g = play.Get();
        UIPropButton* b = guided.Get();
        if (!on || !g || !b || !StillAt(index)) return;
        const GameGuideData* step = System()->GetNowGuideData();
        if (GameGuideManager* presenter = Presenter()) presenter->HideGuideAnim();
        g->ShowTargetBlocks(Targets(*step));
        b->SetGuideMe(false);
        propOn_.Disconnect();
        // Of the three steps, only the one-block step gets here with a drag hint, and its hand
        // comes back to show the drag. The rotate step has none, so the hand stays hidden.
        if (step->HasDragHint()) RunDragHint(*g, *step);
        // The rotate mode can be switched off by a tap beside the slots; without the guided button the
        // player could not switch it on again, so the step points at the button once more.
        if (step->itemGuide == 1)
            propOff_ = PropSwitches::onRotateChanged.Connect([this, play, index](bool rotateOn) {
                BlockGameManager* game2 = play.Get();
                if (rotateOn || !game2 || !StillAt(index)) return;
                game2->HideTargetBlocks();
                // The zero delay lets the rotate signal finish first: PointAtProp disconnects
                // `propOff_`, the very connection whose handler is running here.
                Extentions::DelayDoAction(*game2, 0.0, [self = weak_from_this(), play, index] {
                    auto me = self.lock();
                    if (BlockGameManager* again = play.Get(); me && again && StillAt(index))
                        me->PointAtProp(*again, index);
                });
            });
    });
}

void PlayGuide::RunDragHint(BlockGameManager& game, const GameGuideData& data) {
    GameGuideManager* presenter = Presenter();
    BlockShapeManager* shapes = game.shapeManager.Get();
    BlockBoardManager* board = game.boardManager.Get();
    if (!presenter || !shapes || !board) return;
    ShapeContainer* slot = shapes->GetContainer(data.guideAnimBeginShapeIndex);
    // The drag end holds the row in `x` and the column in `y`, so {7, 6} fetches the cell at row
    // 7, column 6.
    Block* cell = board->GetBlock(data.guideAnimEndBlockData.x, data.guideAnimEndBlockData.y);
    if (!slot || !cell) return;
    presenter->HandleNowGuide(slot->GetNode()->WorldPosition(), cell->GetNode()->WorldPosition());
}

// The hand is only hidden, with its loop still running, so ContinueGuideAnim can bring it back
// without a restart. Earlier marks are removed before the step's targets are marked.
void PlayGuide::OnShapeSelected(BlockGameManager& game) {
    if (GameGuideManager* presenter = Presenter()) presenter->HideGuideAnim();
    const GameGuideSystem* guide = System();
    const GameGuideData* data = guide ? guide->GetNowGuideData() : nullptr;
    if (!data) return;
    game.HideTargetBlocks();
    game.ShowTargetBlocks(Targets(*data));
}

// Without a guide system there are no targets to meet, and every drop is accepted.
bool PlayGuide::CheckPlaceTargePos(const std::vector<Block*>& cells) {
    const GameGuideSystem* guide = System();
    if (!guide) return true;
    return guide->CheckPlaceTargePos(std::vector<IBoardCell*>(cells.begin(), cells.end()));
}

void PlayGuide::FinishNowGuideAnim() {
    if (GameGuideManager* presenter = Presenter()) presenter->FinishNowGuideAnim();
}

void PlayGuide::ContinueGuideAnim() {
    if (GameGuideManager* presenter = Presenter()) presenter->ContinueGuideAnim();
}

void PlayGuide::OnGuidePlaced(BlockGameManager& game) {
    GameGuideSystem* guide = System();
    if (!guide) return;
    StopListening();
    // Sent while the index still names the finished step: 0 gives 5, 1 gives 7, 2 gives 9. After
    // EnterNextGuide it would give the next step's number.
    NewPlayerSteps::OnStep(guide->Index() * 2 + 5);
    // The gift is the player's once the last step is done, even if the app closes before its dialog does:
    // it is stored before the step that finishes the guide.
    if (guide->Index() + 1 >= GameGuideSystem::kGuideCount) DlgGetProps::GrantGift();
    guide->EnterNextGuide();
    engine::Ref<BlockGameManager> play(&game);
    if (guide->HasFinishAllGuide()) {
        NewPlayerSteps::OnStep(10);
        if (GameGuideManager* presenter = Presenter()) presenter->GuideEnd(false);
        Extentions::DelayDoAction(game, kNextStepDelay, [self = weak_from_this(), play] {
            auto me = self.lock();
            BlockGameManager* g = play.Get();
            if (!me || !g) return;
            DlgGetProps* gift = LoadGift(*g);
            if (!gift) {
                engine::Log::Warning("[GameGuide] no gift dialog: the first game starts at once");
                StartFirstClassicGame(*g);
                return;
            }
            // Connected before Show, so that a dialog that closes immediately still leads to the
            // first game.
            me->giftClosed_ = gift->onHide.Connect([raw = me.get(), play] {
                // Copied before the disconnect, so the line after it does not depend on the
                // handler's own captures.
                const engine::Ref<BlockGameManager> target = play;
                raw->giftClosed_.Disconnect();  // once: a later hide of the same dialog starts nothing
                if (BlockGameManager* again = target.Get()) StartFirstClassicGame(*again);
            });
            gift->Show();
        });
        return;
    }
    Extentions::DelayDoAction(game, kNextStepDelay, [play] {
        BlockGameManager* g = play.Get();
        GameGuideManager* presenter = Presenter();
        // The player may press skip during the delay. OnSkipClick has raised `skipGuide` by then,
        // and starting here would begin a game a second time over the one that follows the skip.
        if (!g || (presenter && presenter->skipGuide)) return;
        g->StartGame(false);
    });
}

// Tries the UI system first and falls back to the template under the play screen, where
// EnsureCreated has to be called by hand. Null when neither yields a dialog; the caller then
// starts the first game without the gift.
DlgGetProps* PlayGuide::LoadGift(BlockGameManager& game) {
    if (UIFrame::UISystem* ui = UIFrame::UISystem::Existing())
        if (DlgGetProps* gift = ui->LoadUI<DlgGetProps>()) return gift;
    // A play screen without a UI system shows the dialog above itself.
    engine::Node* node = engine::Template::Instantiate(kGiftTemplate, game.GetNode());
    DlgGetProps* gift = node ? node->GetComponent<DlgGetProps>() : nullptr;
    if (gift) gift->EnsureCreated();
    return gift;
}

void PlayGuide::SkipGuide(BlockGameManager& game) {
    StopListening();
    if (GameLevelSystem* levels = LevelsIfMade()) levels->guideBoardInPlay = false;
    // Has to come before the guide system's SkipGuide: GuideEnd reads the index for its report,
    // and with the index already at 3 every skip would be reported as step 4.
    if (GameGuideManager* presenter = Presenter()) presenter->GuideEnd(true);
    if (GameGuideSystem* guide = System()) guide->SkipGuide();
    game.HideTargetBlocks();
    // A prop the guide switched on for free does not carry into the real game.
    if (PropManager* props = PropManager::Existing()) {
        props->OnGameEnd();
        if (UIPropButton* b = props->propRotate.Get()) b->SetGuideMe(false);
        if (UIPropButton* b = props->propOneBlock.Get()) b->SetGuideMe(false);
    }
    if (UIGuideToast* toast = UIGuideToast::Instance()) toast->HideGuide();
    if (BlockShapeManager* shapes = game.shapeManager.Get()) shapes->haveBackDatas = false;
}

// Reached when the gift dialog hides, or directly when there is no dialog. It replaces the guide's
// board and slots and clears the recorded level data before the model and the analytics are told
// that a game has started.
void PlayGuide::StartFirstClassicGame(BlockGameManager& game) {
    game.BeginGame();
    if (BlockBoardManager* board = game.boardManager.Get()) board->CreateBoard(false, BoardSize::X8);
    if (GameLevelSystem* levels = LevelsIfMade()) {
        // StartGuide raised this flag; it is lowered here and in SkipGuide, the two ways out of
        // the guide.
        levels->guideBoardInPlay = false;
        levels->ResetAllLevelRecordData();
    }
    if (BlockShapeManager* shapes = game.shapeManager.Get()) {
        // The shapes the one-block step set aside belong to the guide.
        shapes->haveBackDatas = false;
        shapes->StartGame();
    }
    Game::Instance().Model->OnGameStart();
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_start");
    Orvane::Toolkits::ThinkDataInGame::OnGameStart();
}

}  // namespace Tavrin
