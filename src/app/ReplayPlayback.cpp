/*
 * Plays a recording back by running the app frame by frame and feeding it the recorded actions.
 * Begin starts the app and steps it until GameStarting sees a game of the recorded mode, PlayFrame
 * then advances one frame per call, and Result judges the outcome. Frames are counted from
 * startFrame_. Random state, clock and frame lengths come from the recording, since the same
 * actions can be expected to reach the same score only under the same conditions.
 */
#include "app/ReplayPlayback.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "app/App.h"
#include "app/AppWiring.h"
#include "app/ReplayModes.h"
#include "app/ReplayStartState.h"
#include "common/Saturating.h"
#include "common/storage/StorageData.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/ShapeContainer.h"
#include "game/ui/GameTopUI.h"
#include "props/PropManager.h"

namespace Tavrin {

namespace {
/// Frames a playback waits for its game to start before it gives up.
constexpr uint64_t kStartFrames = 600;
/// A game begun later in its run than this frame (ten minutes at 60 a second) starts there instead: it
/// plays the same, only the app's frame count and time differ.
constexpr uint64_t kLatestStartFrame = 36'000;
/// A scene asked for between frames is built at the end of the next one and starts its game in the frame
/// after: a playback asks for the recorded mode's scene this many frames before its recorded start.
constexpr uint64_t kSceneStartLead = 2;

using Kind = replay::Action::Kind;
}  // namespace

ReplayPlayback::ReplayPlayback(App& app, replay::Recording recording)
    : app_(app), recording_(std::move(recording)) {}

ReplayPlayback::~ReplayPlayback() {
    // The app was handed a plain pointer to revives_, which is freed with this object, so null
    // takes its place first.
    if (revives_) app_.Wiring().UseInGameScreens(nullptr);
}

void ReplayPlayback::GameStarting(bool restart) {
    if (!started_) {
        const replay::ModeEntry* mode = replay::ModeNamed(recording_.header.mode);
        // The first game of the run may be of another mode than the recorded one. It is only noted
        // as seen, which lets Begin ask for the recorded mode's scene.
        if (!mode || GameGloble::gameMode != mode->mode) {
            bootGameSeen_ = true;
            return;
        }
        started_ = true;
        startFrame_ = app_.World().FrameCount();
        engine::Random::Restore(recording_.header.random);
        if (engine::ManualClock* clock = app_.Clock())
            clock->Set(engine::DateTime::FromUnixMilliseconds(recording_.header.clockMs));
        stateProblem_ = replay::ApplyStartState(recording_.header.state, recording_.header.resumed);
        // A problem with the mode's records arose before the game started, so it replaces whatever
        // ApplyStartState reported.
        if (!modeProblem_.empty()) stateProblem_ = modeProblem_;
    } else if (restart) {
        engine::Random::Restore(nextRestart_);
    }
}

void ReplayPlayback::GameEnded(int score) {
    // The end of a game before the recorded one does not count; after that, a later end replaces
    // an earlier one.
    if (started_) endScore_ = score;
}

uint64_t ReplayPlayback::Frame() const {
    // Frame 0 is the frame in which the recorded game started. With startFrame_ 500 and an app
    // count of 512, this is 12.
    return app_.World().FrameCount() - startFrame_;
}

// The latest frame the recording says anything about, be it an action, the ending or a frame
// length: a run of 3 frames from 1 and one of 2 from 4 reach frame 5.
uint64_t ReplayPlayback::LastFrame() const {
    uint64_t last = recording_.actions.empty() ? 0 : recording_.actions.back().frame;
    if (recording_.ending) last = std::max(last, recording_.ending->frame);
    if (!recording_.frames.empty())
        last = std::max(last, recording_.frames.back().first + recording_.frames.back().count - 1);
    return last;
}

double ReplayPlayback::NextFrameLength() const {
    const double standard = app_.Options().frameTime;
    if (!started_) return standard;
    const uint64_t frame = Frame() + 1;
    const auto& runs = recording_.frames;
    // This finds the first run that begins after the frame, so only the run before it can hold the
    // frame. With 3 frames from 1 and 2 from 4, frame 5 falls in the second run, while frame 6 is
    // past it and gets the standard length.
    auto after = std::upper_bound(runs.begin(), runs.end(), frame,
                                  [](uint64_t f, const replay::FrameRun& run) { return f < run.first; });
    if (after == runs.begin()) return standard;
    const replay::FrameRun& run = *std::prev(after);
    return frame < run.first + run.count ? run.seconds : standard;
}

void ReplayPlayback::StepFrame() {
    app_.Step(NextFrameLength());
}

void ReplayPlayback::StartRecordedMode() {
    // Set before anything can fail, so that a mode that cannot start is asked for once and not
    // again on each frame.
    modeStartAsked_ = true;
    const replay::ModeEntry* mode = replay::ModeNamed(recording_.header.mode);
    if (!mode || !mode->start) return;
    // The records go in before the start, because a journey level's start depends on its record
    // being in place.
    modeProblem_ = replay::ApplyModeRecords(recording_.header.state);
    if (!mode->start(recording_.header.level))
        begun_.notes.push_back(
            fmt::format("there is no {} game of '{}' here", mode->name, recording_.header.level));
}

bool ReplayPlayback::Begin() {
    const replay::Header& h = recording_.header;
    const replay::ModeEntry* mode = replay::ModeNamed(h.mode);
    if (h.format != replay::kFormatVersion || !mode) {
        // Exit code 3 tells of a recording that cannot be played as recorded, 1 of a game that did
        // not start or came out differently.
        begun_.exitCode = 3;
        if (h.format != replay::kFormatVersion)
            begun_.notes.push_back(fmt::format("the recording's format {} is not this game's ({})", h.format,
                                               replay::kFormatVersion));
        else
            begun_.notes.push_back(fmt::format("a {} game cannot be played back", h.mode));
        return false;
    }
    if (h.gameVersion != TAVRIN_VERSION)
        begun_.notes.push_back(
            fmt::format("recorded by tavrin {}, played back by tavrin {}: it may not play back the same",
                        h.gameVersion, TAVRIN_VERSION));
    app_.UsePlayRecorder(this);
    if (!app_.Start()) {
        begun_.exitCode = 1;
        begun_.notes.push_back("the game could not start");
        return false;
    }
    begun_.played = true;
    replay::StoreRunStart(h.state);
    replay::ApplyRemoteValues(h.state);
    // Playback starts straight in classic play, like a returning player's run.
    StorageData<int>("GameGuideSystem_NowGuideIndex", 0).SetValue(3);
    revives_ = std::make_unique<RecordedRevives>(app_.Wiring().Screens(), pendingRevive_);
    app_.Wiring().UseInGameScreens(revives_.get());
    // A recording begun at app frame 50,000 is started around 36,000, and the loop gives up after
    // 36,600 steps. For one begun at frame 500, the scene is asked for once the app's count
    // reaches 498.
    const uint64_t startAt = std::min(h.appFrame, kLatestStartFrame);
    for (uint64_t i = 0; i < startAt + kStartFrames && !started_ && !app_.StopRequested(); ++i) {
        // The recorded mode's scene is asked for so that its game starts in the frame it once did.
        if (bootGameSeen_ && !modeStartAsked_ && app_.World().FrameCount() + kSceneStartLead >= startAt)
            StartRecordedMode();
        StepFrame();
    }
    if (!started_ || !BlockGameManager::IsInited()) {
        begun_.exitCode = 1;
        begun_.notes.push_back("the recorded game never started");
        return false;
    }
    return true;
}

bool ReplayPlayback::PlayFrame() {
    if (!started_ || app_.StopRequested()) return false;
    const auto& actions = recording_.actions;
    // What happened between frames, after the frame just played; anything late goes in now.
    while (nextAction_ < actions.size() && actions[nextAction_].frame <= Frame())
        Apply(actions[nextAction_++]);
    // kSettleFrames more frames run after the last recorded one, so an end that comes a little
    // late can still reach GameEnded.
    if (Frame() >= LastFrame() + kSettleFrames) return false;
    // What happened inside the next frame goes in at the same point of it.
    for (; nextAction_ < actions.size() && actions[nextAction_].frame == Frame() + 1 &&
           actions[nextAction_].phase != engine::FramePhase::Between;
         ++nextAction_)
        app_.World().RunAtPhase(actions[nextAction_].phase,
                                [this, index = nextAction_] { Apply(recording_.actions[index]); });
    // The calls queued above hold a copy of the index, since nextAction_ has moved on by the time
    // this step runs them.
    StepFrame();
    return true;
}

uint64_t ReplayPlayback::FramesPlayed() const {
    return started_ ? Frame() : 0;
}

uint64_t ReplayPlayback::FramesInAll() const {
    return LastFrame() + kSettleFrames;
}

void ReplayPlayback::Apply(const replay::Action& a) {
    BlockGameManager* game = BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
    // An action that finds no game is used up without effect, as PlayFrame has already moved past
    // it.
    if (!game) return;
    BlockShapeManager* shapes = game->shapeManager.Get();
    BlockBoardManager* board = game->boardManager.Get();
    ShapeContainer* slot = shapes ? shapes->GetContainer(a.slot) : nullptr;
    ShapeInfo* shape = slot ? slot->shapeInfo.Get() : nullptr;
    PropManager* props = PropManager::Existing();
    GameTopUI* topBar = app_.World().SceneRoot().GetComponentInChildren<GameTopUI>();
    const bool rotate = a.prop == replay::Action::Prop::Rotate;
    switch (a.kind) {
        case Kind::Pick:
            game->HoldForReplay(shape);
            break;
        case Kind::Over:
            game->PreviewForReplay(board && a.row >= 0 ? board->GetBlock(a.row, a.column) : nullptr);
            break;
        case Kind::Drop:
            // A drop always follows its pick-up and preview; a damaged recording may have lost them.
            if (!game->currentShape.Get()) game->HoldForReplay(shape);
            if (!game->HasPreview() && board) game->PreviewForReplay(board->GetBlock(a.row, a.column));
            game->OnDragEnd();
            break;
        case Kind::Back:
            if (game->HeldByKeys()) game->PutBack();
            break;
        case Kind::Turn:
            if (slot) slot->DoRotateShape();
            break;
        case Kind::Prop:
            if (!props) break;
            if (UIPropButton* button = rotate ? props->propRotate.Get() : props->propOneBlock.Get())
                button->SetEnabled(a.yes);
            if (rotate)
                props->OnRotateEnabledChange(a.yes);
            else
                props->OnOneBlockEnabledChange(a.yes);
            break;
        case Kind::Grant: {
            GameModel& model = *Game::Instance().Model;
            auto& count = rotate ? model.RotateNum : model.OneBlockNum;
            count.SetValue(SaturatingAdd(count.Value(), 1));
            if (props) props->RefreshCounts();
            break;
        }
        case Kind::Pause:
        case Kind::Resume:
            // The same click pauses and resumes, so it is made only when the state differs; a
            // second pause in a row does nothing.
            if (topBar && topBar->isPause != (a.kind == Kind::Pause)) topBar->ClickPause();
            break;
        case Kind::Revive:
            // The waiting answer is taken out before it is called, so it is used once, and one
            // stored during the call is not wiped afterwards.
            if (auto answer = std::exchange(pendingRevive_, nullptr)) answer(a.yes);
            break;
        case Kind::Restart:
            // Must be set before the restart, because GameStarting restores this random state when
            // the new game begins.
            nextRestart_ = a.random;
            if (topBar && topBar->isPause)
                topBar->ClickRestart();
            else
                game->Restart();
            break;
    }
}

ReplayPlayback::Outcome ReplayPlayback::Result() const {
    Outcome out = begun_;
    if (!out.played || out.exitCode != 0) return out;
    const int score = endScore_.value_or(Game::Instance().Model->NowScore.Value());
    // Only the first reason that applies is told. Damage or a bad start state can by itself
    // explain a different score, so scores are compared only for a whole recording with an ending.
    // A missing ending alone adds a note and leaves the exit code as it is.
    if (!recording_.problem.empty()) {
        out.exitCode = 3;
        out.notes.push_back(
            fmt::format("the recording is damaged at {}: played back to its last sound action (score {})",
                        recording_.problem, score));
    } else if (!stateProblem_.empty()) {
        out.exitCode = 3;
        out.notes.push_back(
            fmt::format("{}: played back from the start of a new game (score {})", stateProblem_, score));
    } else if (!recording_.ending) {
        out.notes.push_back(
            fmt::format("the recording has no end: played back to its last action (score {})", score));
    } else if (!endScore_ || *endScore_ != recording_.ending->score) {
        out.exitCode = 1;
        out.notes.push_back(
            fmt::format("played back to score {}{}, but the recording ended at {}: it does not "
                        "play back the same",
                        score, endScore_ ? "" : " without an end", recording_.ending->score));
    }
    return out;
}

ReplayPlayback::Outcome ReplayPlayback::Run() {
    if (Begin())
        while (PlayFrame()) {
        }
    return Result();
}

}  // namespace Tavrin
