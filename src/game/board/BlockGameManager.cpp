/*
 * Sets up the play controller, runs its per-frame work and marks where one game ends and the next
 * begins. Awake fills unset manager references from the child nodes and subscribes to score
 * changes; Start then insists on the wiring, so Wire must have run by then. Timed work hangs on a
 * node that ThisGame makes on demand and BeginGame destroys, and InPlay lets a callback holding an
 * older reference find out that its game has gone.
 */
#include "game/board/BlockGameManager.h"

#include <stdexcept>
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockEffectManager.h"
#include "game/board/BlockScoreManager.h"
#include "game/board/BoardComponents.h"
#include "game/core/Game.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"

#include "engine/Log.h"

namespace Tavrin {

void BlockGameManager::HandleAwake() {
    RegisterBoardComponents();
    engine::Node* node = GetNode();
    // A reference that is already set, by a template link for example, is kept; the child searches
    // here only fill the gaps.
    if (!boardManager)
        if (auto* b = node->GetComponentInChildren<BlockBoardManager>(true)) boardManager = b;
    if (!scoreManager)
        if (auto* s = node->GetComponentInChildren<BlockScoreManager>(true)) scoreManager = s;
    if (!effectManager)
        if (auto* e = node->GetComponentInChildren<BlockEffectManager>(true)) effectManager = e;
    if (!shapeManager)
        if (auto* s = node->GetComponentInChildren<BlockShapeManager>(true)) shapeManager = s;
    scoreChanged_ = Game::Instance().Model->NowScore.OnValueChange.Connect(
        [this](int oldScore, int nowScore) { OnScoreChanged(oldScore, nowScore); });
}

const PlayScreenWiring& BlockGameManager::Wiring() const {
    if (!wiring_) {
        engine::Log::Error("[BlockGameManager] the play screen was assembled without its wiring");
        throw std::logic_error("the play controller was not wired");
    }
    return *wiring_;
}

void BlockGameManager::Start() {
    // Called for its throw alone: an unwired controller stops here even when
    // startOnPlayScreenStart is false.
    Wiring();
    if (startOnPlayScreenStart) OnPlayScreenStart();
}

void BlockGameManager::Update(float deltaTime) {
    UpdateScanLight(deltaTime);
    currentGameDuration += deltaTime;
    drag_.Update(deltaTime);
}

void BlockGameManager::OnDestroy() {
    // The game's work calls back into this controller: it ends here even if the node lives on.
    if (engine::Node* game = thisGame_.Get()) game->Destroy();
    // The connected lambda captures this controller, so a score change must not reach it after the
    // teardown.
    scoreChanged_.Disconnect();
    scanLight_.Stop();
    MonoSingleton<BlockGameManager>::OnDestroy();
}

engine::Node& BlockGameManager::ThisGame() {
    // A node already being destroyed counts as gone, so work begun during a teardown gets a fresh
    // node instead of ending with the old one.
    if (engine::Node* game = thisGame_.Get(); game && !game->IsDestroying()) return *game;
    engine::Node* game = GetNode()->AddChild(engine::Node::Make("ThisGame"));
    thisGame_ = game->Ref();
    return *game;
}

bool BlockGameManager::InPlay(const engine::NodeRef& game) const {
    const engine::Node* node = game.Get();
    // The comparison rejects a node that is still alive but no longer the current game's; an empty
    // reference already fails the null test.
    return node && !node->IsDestroying() && game == thisGame_;
}

void BlockGameManager::BeginGame() {
    // Destroying the node drops its timers and tasks at once, before anything of the new game runs.
    if (engine::Node* old = thisGame_.Get()) old->Destroy();
    // No successor is made here. The next ThisGame call builds it, and until then no earlier
    // reference passes InPlay.
    thisGame_ = {};
    drag_.Forget();
    checkBreaking = false;
    waitingReviveAnswer = false;
    targetBlocks.clear();
    if (BlockScoreManager* score = Score()) score->HidePopup();
}

BlockBoardManager* BlockGameManager::Board() const {
    if (BlockBoardManager* b = boardManager.Get()) return b;
    return BlockBoardManager::Instance();
}

BlockScoreManager* BlockGameManager::Score() const {
    if (BlockScoreManager* s = scoreManager.Get()) return s;
    return BlockScoreManager::Instance();
}

BlockEffectManager* BlockGameManager::Effects() const {
    if (BlockEffectManager* e = effectManager.Get()) return e;
    return BlockEffectManager::Instance();
}

BlockShapeManager* BlockGameManager::Shapes() const {
    if (BlockShapeManager* s = shapeManager.Get()) return s;
    // Instance is asked only once a shape manager is there, so callers can get null and have to
    // check for it, as SlotOf does.
    return BlockShapeManager::IsInited() ? BlockShapeManager::Instance() : nullptr;
}

GameLevelSystem* BlockGameManager::Levels() {
    return Game::Instance().GetSystem<GameLevelSystem>();
}

int BlockGameManager::SlotOf(const ShapeInfo* shape) const {
    BlockShapeManager* shapes = Shapes();
    if (!shapes || !shape) return -1;
    const auto infos = shapes->GetShapeInfos();
    for (size_t i = 0; i < infos.size(); ++i)
        if (infos[i] == shape) return static_cast<int>(i);
    return -1;
}

const BlockGameManager::Line& BlockGameManager::GetAllBlocks() const {
    // The result is a reference, so the empty list answered when there is no board has to outlive
    // the call.
    static const Line none;
    BlockBoardManager* board = Board();
    return board ? board->allBlocks : none;
}

void BlockGameManager::NewPlayerStep(int step) const {
    Game::Modules().guide.OnNewPlayerStep(step);
}

}  // namespace Tavrin
