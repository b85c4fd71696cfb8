#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/MonoSingleton.h"
#include "engine/Animator.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "engine/Scheduler.h"
#include "engine/Task.h"
#include "game/board/BoardLine.h"
#include "game/board/GameOverFlow.h"
#include "game/board/IdleScanLight.h"
#include "game/board/ModeStarts.h"
#include "game/board/PlayRecorder.h"
#include "game/board/ShapeDrag.h"
#include "game/board/ShapeDrop.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

class Block;
class BlockBoardManager;
class BlockEffectManager;
class BlockScoreManager;
class BlockShapeManager;
class GameLevelSystem;
class ShapeInfo;

/// The controller of the play screen: the board rules of a drop (choosing the drop spot and previewing
/// it, the landing, the line check, the timed outward break with what each broken cell reports, the
/// points and their feedback, the reaction to score changes and the idle scan light), and the play flow
/// around them: the classic start, resume and restart, the drag of a shape from its slot, the first-play
/// guide's call points, and game over with the revive.
///
/// Positions are canvas positions (canvas units) unless named screen positions (pixels, as pointer
/// events carry them); every size and distance here is measured in the same units as the positions, and
/// only dragYOffset is given in world units (engine/Units.h converts).
///
/// This class is the front: it holds the scene references, the tuning and the state of a game, and hands
/// each call to the piece that does the work: ShapeDrag (drag and preview), ShapeDrop (drop, line check
/// and break, score reaction), GameOverFlow (game over and revive), IdleScanLight and ModeStarts (the
/// starts of each mode and the guide's call points).
class BlockGameManager : public MonoSingleton<BlockGameManager>, public engine::IPointerDownHandler {
  public:
    const char* TypeName() const override { return "BlockGameManager"; }

    using Line = BoardLine;

    /// Hands the controller what it calls above itself (the guide, the in-game screens, the slots, the
    /// screens it leads to). The play scene's assembly does it; a controller that reaches its first frame
    /// unwired is a fault of the assembly and throws std::logic_error.
    void Wire(const PlayScreenWiring& wiring) { wiring_.emplace(wiring); }
    bool Wired() const { return wiring_.has_value(); }
    /// What Wire handed over (throws std::logic_error when nothing was).
    const PlayScreenWiring& Wiring() const;
    /// Told of every player action of a classic game (set when the play screen is assembled).
    IPlayRecorder* recorder = nullptr;
    /// The recorder of the play screen in this scene, when there is one.
    static IPlayRecorder* SceneRecorder() { return IsInited() ? Instance()->recorder : nullptr; }
    /// The slot index of `shape` (-1 when it is in none).
    int SlotOf(const ShapeInfo* shape) const;

    // --- scene references ---
    engine::Ref<BlockBoardManager> boardManager;
    engine::Ref<BlockScoreManager> scoreManager;
    engine::Ref<BlockEffectManager> effectManager;
    /// Triggers "ShowUI", "Shake", "Fail".
    engine::Ref<engine::Animator> gameMainAnimator;
    /// The leaf decoration; "Shake" from three lines on.
    engine::Ref<engine::Animator> leafAnim;
    engine::NodeRef topUIObj;
    engine::Ref<BlockShapeManager> shapeManager;
    /// Start the game of the current mode on the play screen's first frame (the assembled play scene
    /// sets it; a bare controller waits to be told).
    bool startOnPlayScreenStart = false;

    // --- tuning (the play scene may set others) ---
    float selectedTime = 0.2f;
    engine::Ease selectedEase = engine::Ease::OutCirc;
    float dragYOffset = 1.7f;
    float smoothTime = 0.01f;
    float dropTime = 0.2f;
    engine::Ease dropEase = engine::Ease::OutCirc;
    float backTime = 0.16f;
    engine::Ease backEase = engine::Ease::OutCirc;
    float failedAudioTime = 1.4f;
    float failedFadeTime = 0.33f;
    float reviveFadeTime = 0.3f;
    engine::Ease reviveFadeEase = engine::Ease::InQuart;
    float breakDeltaTime = 0.05f;
    float dailyWinJumpDelay = 2.0f;

    // --- a drop ---
    /// The cells of the current preview in the shape's cell order; after a drop, the cells it filled.
    Line highlightingBlocks;
    /// Candidates of the snapping search.
    Line hitBlocks;
    /// The cell under the anchor during the drag.
    Block* hittingBlock = nullptr;
    /// From the start of a drop until its line check has run; no preview meanwhile.
    bool checkBreaking = false;
    /// The most recent drop completed at least one line.
    bool _breaked = false;
    engine::Ref<ShapeInfo> currentShape;

    /// Seconds from the landing to the line check.
    static constexpr double kCheckDelay = 0.1;
    /// Seconds from a drop that cleared nothing to the dead-board check.
    static constexpr double kDeadBoardCheckDelay = 0.5;

    /// Picks the drop spot for currentShape near `hitBlock` and previews it; false when it fits
    /// nowhere near.
    bool CanDropShape(Block* hitBlock) { return drag_.CanDropShape(hitBlock); }
    void SetHighLightImage() { drag_.SetHighLightImage(); }
    void StopHighlighting() { drag_.StopHighlighting(); }
    /// The previewed cells that lie in one of `breakingBlocks`, each once.
    void FindBreakingBlocksInHighlighting(const std::vector<Line>& breakingBlocks, Line& breaking) const {
        drag_.FindBreakingBlocksInHighlighting(breakingBlocks, breaking);
    }
    /// Undoes every preview recolour on `blocks`.
    void ResetOriginalSprite(const Line& blocks) { drag_.ResetOriginalSprite(blocks); }
    /// A preview is showing that a release would drop onto.
    bool HasPreview() const { return !checkBreaking && !highlightingBlocks.empty(); }

    /// Commits the drop of currentShape onto the previewed cells.
    void HandleShapePlace() { drop_.HandleShapePlace(); }
    /// After the landing: refill, placement points, line check, start of the break.
    void CheckBoardStatus() { drop_.CheckBoardStatus(); }

    /// The completed rows and columns through highlightingBlocks (fresh lists), each recoloured with the
    /// placed shape's colour, and the placed cells that lie in them.
    void CheckCanBreakLine(std::vector<Line>& breakingRows, std::vector<Line>& breakingColumns,
                           Line& lastPlaceBlocks) {
        drop_.CheckCanBreakLine(breakingRows, breakingColumns, lastPlaceBlocks);
    }
    /// The whole row or column when every cell is filled or previewed.
    std::optional<Line> GetEntireRow(int rowID) const { return drop_.GetEntireRow(rowID); }
    std::optional<Line> GetEntireColumn(int columnID) const { return drop_.GetEntireColumn(columnID); }
    void FindLastPlaceBlockInBreaking(const Line& breakingBlocks, Line& lastPlaceBlocks) const {
        drop_.FindLastPlaceBlockInBreaking(breakingBlocks, lastPlaceBlocks);
    }
    /// Filled colour blocks of the line show `lastPlaceBlock`'s picture and take `colourId`, keeping
    /// their restore values.
    void RefreshWithPlaceBlock(const Line& breakingBlocks, const Block* lastPlaceBlock, int colourId) {
        drop_.RefreshWithPlaceBlock(breakingBlocks, lastPlaceBlock, colourId);
    }
    /// The mean position of the cells (the zero point for none).
    engine::Vec2 GetScorePos(const Line& lastPlaceBlocks) const { return drop_.GetScorePos(lastPlaceBlocks); }

    /// Sound, points, shakes, statistics and vibration now; the lines start breaking next frame.
    void BreakAllCompletedLines(const std::vector<Line>& breakingRows,
                                const std::vector<Line>& breakingColumns, engine::Vec2 scorePos,
                                engine::Color blockColor) {
        drop_.BreakAllCompletedLines(breakingRows, breakingColumns, scorePos, blockColor);
    }
    /// Breaks the line outward from its cell nearest to `scorePos`, one cell every breakDeltaTime each way.
    void BreakThisLine(const Line& breakingLine, engine::Vec2 scorePos) {
        drop_.BreakThisLine(breakingLine, scorePos);
    }
    /// Breaks cells beginIndex … endIndex (either direction): the first now, then one every breakDeltaTime.
    void ShowBreakLineAnim(const Line& breakingLine, int beginIndex, int endIndex) {
        drop_.ShowBreakLineAnim(breakingLine, beginIndex, endIndex);
    }
    void BreakBlock(Block& block) { drop_.BreakBlock(block); }

    /// Line points for `lines` lines completed by one drop in the current mode.
    static int LinePoints(int lines) { return ShapeDrop::LinePoints(lines); }

    /// Reacts to every change of the current score.
    void OnScoreChanged(int oldScore, int nowScore) { drop_.OnScoreChanged(oldScore, nowScore); }

    /// The board's cell list.
    const Line& GetAllBlocks() const;

    // --- idle scan light ---
    bool scanLight_Enabled = true;
    float scanLight_IdleTimeMin = 8.0f;
    float scanLight_IdleTimeMax = 18.0f;
    float scanLight_ScanTime = 1.0f;
    /// Driven through its float "_Progress" from 0 to 1 during a sweep.
    std::shared_ptr<engine::Material> scanLightMat = std::make_shared<engine::Material>();
    float scanLight_IdleTime = 8.0f;
    float scanLight_CdTime = 0.0f;
    bool scanLighting = false;
    float moveTime = 0.0f;

    /// Idle counter back to 0 (a shape released, the board touched, a revive); at a game start the idle
    /// time to wait also goes back to its minimum.
    void ResetScanLightTimer(bool gameStart = false) { scanLight_.ResetScanLightTimer(gameStart); }
    void ShowBlocksScanLight() { scanLight_.ShowBlocksScanLight(); }
    void HideBlocksScanLight() { scanLight_.HideBlocksScanLight(); }
    /// The scan-light part of the per-frame work.
    void UpdateScanLight(float deltaTime) { scanLight_.UpdateScanLight(deltaTime); }

    // --- drag state ---
    /// Screen pixels where the drag began, and the last position handled.
    engine::Vec2 _shapeBeginPos;
    engine::Vec2 _shapeDragPos;
    /// Canvas position the held shape moves towards, and the smoothing's state (canvas units per second).
    engine::Vec2 shapeMoveTarget;
    engine::Vec2 velocity;
    /// Cells marked as the guide step's target.
    Line targetBlocks;
    /// Seconds of the play screen's life in this game, paused time included.
    double currentGameDuration = 0.0;
    /// Revives used in this game.
    int reviveCount = 0;
    /// The revive dialog is open and its answer not yet in.
    bool waitingReviveAnswer = false;

    /// Seconds from the start of a resumed game to its dead-board check.
    static constexpr double kResumeCheckDelay = 0.5;
    /// Seconds from a start to its sound.
    static constexpr double kStartSoundDelay = 0.2;
    /// Seconds from the "Fail" trigger to the end of the game, and from there to the game-over panel.
    static constexpr double kFailEndDelay = 0.6;
    static constexpr double kGameOverPanelDelay = 0.2;
    /// The drag follows a point this much farther from where it began than the finger.
    static constexpr float kDragFactor = 1.1f;

    /// What the play screen does on its first frame: "scene_game", the start of the current mode, the
    /// reminder.
    void OnPlayScreenStart() { starts_.OnPlayScreenStart(); }
    void PrepPush() { starts_.PrepPush(); }
    void StartGame(bool restart) { starts_.StartGame(restart); }
    /// The pause menu's restart, in every mode.
    void Restart() { starts_.Restart(); }

    // --- the game in play ---
    /// What owns the timed work of the game in play (the landing's board check, the breaks, the points
    /// on their way, the dead-board checks, the grey-out with its revive offer and end, the slots' fills,
    /// the start sound): a node that each new game replaces, so that all of it ends with its game.
    engine::Node& ThisGame();
    /// `game` (a reference to ThisGame taken earlier) is still the game in play.
    bool InPlay(const engine::NodeRef& game) const;
    /// A new game begins: whatever the old one had running or pending ends with it, no shape is held, and
    /// no preview or guide mark is left pointing at the old cells. Every start of a game calls it first.
    void BeginGame();
    void ShowUIAnim() { starts_.ShowUIAnim(); }

    /// A slot hands its shape over (eventPos in screen pixels); refused without a shape, when the last
    /// shape left fits nowhere, or outside Playing (a paused game resumes first).
    void SelectShape(ShapeInfo* shape, engine::Vec2 eventPos) { drag_.SelectShape(shape, eventPos); }
    void OnDrag(engine::Vec2 inputPos) { drag_.OnDrag(inputPos); }
    void OnDragEnd() { drag_.OnDragEnd(); }
    void HandleShapeBack() { drag_.HandleShapeBack(); }
    /// Keys and gamepads: pick `shape` up with its anchor on `cell` (refused as SelectShape refuses), move
    /// it cell by cell with the drag's preview and snap, drop it with OnDragEnd, or put it back.
    bool HoldAtCell(ShapeInfo* shape, Block* cell) { return drag_.HoldAtCell(shape, cell); }
    void MoveHeldToCell(Block* cell) { drag_.MoveHeldToCell(cell); }
    void PutBack() { drag_.PutBack(); }
    bool HeldByKeys() const { return drag_.HeldByKeys(); }
    /// A recorded game played back: the pick-up without a preview, then each preview the player's drag
    /// made (cell none: off the board).
    bool HoldForReplay(ShapeInfo* shape) { return drag_.HoldForReplay(shape); }
    void PreviewForReplay(Block* cell) { drag_.PreviewForReplay(cell); }
    /// A touch on the board area.
    void OnPointerDown(const engine::PointerEventData& eventData) override { drag_.OnPointerDown(eventData); }

    // --- the first-play guide's call points ---
    void StartGuide() { starts_.StartGuide(); }
    void SkipGuide() { starts_.SkipGuide(); }
    /// Each (column, row) pair's cell is marked with its pulsing hint frame.
    void ShowTargetBlocks(const std::vector<std::pair<int, int>>& guideTargetDatas) {
        starts_.ShowTargetBlocks(guideTargetDatas);
    }
    void HideTargetBlocks() { starts_.HideTargetBlocks(); }

    // --- game over and revive ---
    void HandleGameOver() { gameOver_.HandleGameOver(); }
    void ShowGameOverBlockAnim(std::function<void()> callBack) {
        gameOver_.ShowGameOverBlockAnim(std::move(callBack));
    }
    void ShowGameReviveBlockAnim(std::function<void()> callBack) {
        gameOver_.ShowGameReviveBlockAnim(std::move(callBack));
    }
    void ShowFailAnim() { gameOver_.ShowFailAnim(); }
    void GameRevive() { gameOver_.GameRevive(); }
    /// The end of the game for good: the mode's end screen.
    void GameOverEnd() { gameOver_.GameOverEnd(); }

    /// dragYOffset in canvas units.
    float DragYOffsetCanvas() const { return drag_.DragYOffsetCanvas(); }

    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

  protected:
    void HandleAwake() override;

  private:
    friend class ShapeDrag;
    friend class ShapeDrop;
    friend class GameOverFlow;
    friend class IdleScanLight;
    friend class ModeStarts;

    BlockBoardManager* Board() const;
    BlockScoreManager* Score() const;
    BlockEffectManager* Effects() const;
    BlockShapeManager* Shapes() const;
    static GameLevelSystem* Levels();
    /// Reports a step of the first-play funnel.
    void NewPlayerStep(int step) const;

    ShapeDrag drag_{*this};
    ShapeDrop drop_{*this};
    GameOverFlow gameOver_{*this};
    IdleScanLight scanLight_{*this};
    ModeStarts starts_{*this};
    engine::NodeRef thisGame_;
    std::optional<PlayScreenWiring> wiring_;
    engine::Connection scoreChanged_;
};

}  // namespace Tavrin
