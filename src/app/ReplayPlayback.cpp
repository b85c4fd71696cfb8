#include "app/ReplayPlayback.h"

#include <fmt/format.h>

#include <utility>

#include "app/App.h"
#include "app/AppWiring.h"
#include "common/storage/StorageData.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/play/BlockShapeManager.h"

namespace Tavrin {

namespace {
/// Frames a playback waits for its game to start before it gives up.
constexpr int kStartFrames = 600;
}  // namespace

ReplayPlayback::ReplayPlayback(App& app, replay::Recording recording)
    : app_(app), recording_(std::move(recording)) {}

ReplayPlayback::~ReplayPlayback() {
    if (revives_) app_.Wiring().UseInGameScreens(nullptr);
}

void ReplayPlayback::GameStarting(bool restart, bool) {
    if (!started_) {
        started_ = true;
        startFrame_ = app_.World().FrameCount();
        engine::Random::Restore(recording_.header.random);
    } else if (restart) {
        engine::Random::Restore(nextRestart_);
    }
}

void ReplayPlayback::StepFrame() {
    app_.Step(app_.Options().frameTime);
    if (afterFrame) afterFrame();
}

void ReplayPlayback::StepUntil(uint64_t frame) {
    // An action of frame F came with the input of the F-th frame since the start: it goes in before it.
    while (!app_.StopRequested() && app_.World().FrameCount() + 1 < startFrame_ + frame) StepFrame();
}

void ReplayPlayback::Apply(size_t index, BlockGameManager& game) {
    using K = replay::Action::Kind;
    const replay::Action& a = recording_.actions[index];
    BlockShapeManager* shapes = BlockShapeManager::IsInited() ? BlockShapeManager::Instance() : nullptr;
    BlockBoardManager* board = game.boardManager.Get();
    auto slotShape = [&](int slot) -> ShapeInfo* {
        const auto infos = shapes ? shapes->GetShapeInfos() : std::vector<ShapeInfo*>{};
        return slot < static_cast<int>(infos.size()) ? infos[size_t(slot)] : nullptr;
    };
    switch (a.kind) {
        case K::Pick: {
            // Held by the keys' path with its anchor where the recording drops it next, so the preview
            // is the one the player's release was over.
            Block* cell = board ? board->GetBlock(0, 0) : nullptr;
            for (size_t i = index + 1; i < recording_.actions.size(); ++i) {
                const replay::Action& next = recording_.actions[i];
                if (next.kind == K::Drop && board) cell = board->GetBlock(next.row, next.column);
                if (next.kind == K::Drop || next.kind == K::Back) break;
            }
            if (ShapeInfo* shape = slotShape(a.slot); shape && cell) game.HoldAtCell(shape, cell);
            break;
        }
        case K::Drop:
            if (!game.currentShape.Get() && board)
                if (ShapeInfo* shape = slotShape(a.slot)) {
                    game.HoldAtCell(shape, board->GetBlock(a.row, a.column));
                    StepFrame();
                }
            game.OnDragEnd();
            break;
        case K::Back:
            if (game.HeldByKeys()) game.PutBack();
            break;
        case K::Revive:
            if (auto answer = std::exchange(pendingRevive_, nullptr)) answer(a.revived);
            break;
        case K::Restart:
            nextRestart_ = a.random;
            game.Restart();
            break;
    }
}

ReplayPlayback::Outcome ReplayPlayback::Run() {
    Outcome out;
    const replay::Header& h = recording_.header;
    if (h.format != replay::kFormatVersion || h.mode != "Normal" || h.resumed) {
        out.exitCode = 3;
        if (h.format != replay::kFormatVersion)
            out.notes.push_back(fmt::format("the recording's format {} is not this game's ({})", h.format,
                                            replay::kFormatVersion));
        else if (h.resumed)
            out.notes.push_back("the recording goes on from a saved game, which playback cannot rebuild");
        else
            out.notes.push_back(fmt::format("a {} game cannot be played back", h.mode));
        return out;
    }
    if (h.gameVersion != TAVRIN_VERSION)
        out.notes.push_back(
            fmt::format("recorded by tavrin {}, played back by tavrin {}: it may not play back the same",
                        h.gameVersion, TAVRIN_VERSION));
    app_.UsePlayRecorder(this);
    if (!app_.Start()) {
        out.exitCode = 1;
        out.notes.push_back("the game could not start");
        return out;
    }
    out.played = true;
    // Playback starts straight in classic play, like a returning player's run.
    StorageData<int>("GameGuideSystem_NowGuideIndex", 0).SetValue(3);
    revives_ = std::make_unique<RecordedRevives>(app_.Wiring().Screens(), pendingRevive_);
    app_.Wiring().UseInGameScreens(revives_.get());
    for (int i = 0; i < kStartFrames && !started_ && !app_.StopRequested(); ++i) StepFrame();
    BlockGameManager* game = BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
    if (!started_ || !game) {
        out.exitCode = 1;
        out.notes.push_back("the recorded game never started");
        return out;
    }
    for (size_t i = 0; i < recording_.actions.size() && !app_.StopRequested(); ++i) {
        StepUntil(recording_.actions[i].frame);
        game = BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
        if (!game) break;
        Apply(i, *game);
    }
    const uint64_t last = recording_.ending            ? recording_.ending->frame
                          : recording_.actions.empty() ? 0
                                                       : recording_.actions.back().frame;
    StepUntil(last + 1);
    for (int i = 0; i < kSettleFrames && !app_.StopRequested(); ++i) StepFrame();

    const int score = Game::Instance().Model->NowScore.Value();
    if (!recording_.problem.empty()) {
        out.exitCode = 3;
        out.notes.push_back(
            fmt::format("the recording is damaged at {}: played back to its last sound action "
                        "(score {})",
                        recording_.problem, score));
    } else if (!recording_.ending) {
        out.notes.push_back(
            fmt::format("the recording has no end: played back to its last action (score {})", score));
    } else if (score != recording_.ending->score) {
        out.exitCode = 1;
        out.notes.push_back(
            fmt::format("played back to score {}, but the recording ended at {}: it does not "
                        "play back the same",
                        score, recording_.ending->score));
    }
    return out;
}

}  // namespace Tavrin
