/*
 * Paces a recorded game against real time. Attach takes the input actions and lays the overlay;
 * after that Advance takes the real seconds of a window frame, turns them into a budget of game
 * time and spends it by playing recorded frames through PlayOneFrame. Pause and speed keys set
 * what Advance goes by, while a step plays its frames at once. Once the playback has no frame
 * left, finished_ stays set and neither the pause key nor a step does anything more.
 */
#include "app/ReplayViewer.h"

#include <fmt/format.h>

#include "app/App.h"
#include "app/ReplayPlayback.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/World.h"

namespace Tavrin {

namespace {

// Hands the node back, so that creating and placing it is one expression.
engine::Node* Place(engine::Node* node, engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 position,
                    engine::Vec2 size) {
    auto& t = node->Layout();
    t.anchorMin = anchorMin;
    t.anchorMax = anchorMax;
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return node;
}

}  // namespace

ReplayViewer::ReplayViewer(App& app, ReplayPlayback& playback) : app_(app), playback_(playback) {}

void ReplayViewer::Attach() {
    engine::World& world = app_.World();
    world.Input().SetActionHandler(this);
    // Over everything: a clear sheet that takes every touch, so that none reaches the game.
    engine::Node* overlay =
        Place(world.PersistentRoot().CreateChild("[Replay]"), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* guard = overlay->AddComponent<engine::Image>();
    guard->color = engine::Color::Clear();
    guard->raycastTarget = true;
    engine::Node* bar = Place(overlay->CreateChild("Caption"), {0, 1}, {1, 1}, {0, -60}, {0, 120});
    auto* back = bar->AddComponent<engine::Image>();
    back->color = {0.05f, 0.05f, 0.1f, 0.72f};
    back->raycastTarget = false;
    engine::Node* title = Place(bar->CreateChild("Text"), {0, 0.4f}, {1, 1}, {0, 0}, {-40, 0});
    caption_ = title->AddComponent<engine::Text>();
    caption_->fontSize = 46.0f;
    caption_->bold = true;
    engine::Node* keys = Place(bar->CreateChild("Keys"), {0, 0}, {1, 0.45f}, {0, 0}, {-40, 0});
    auto* hint = keys->AddComponent<engine::Text>();
    hint->text = "Space: pause   Right: next move   1 2 3: 1x 2x 4x";
    hint->fontSize = 30.0f;
    hint->color = {0.85f, 0.88f, 1.0f, 1.0f};
    overlay_ = overlay->Ref();
    playing_ = world.RequestFrames();
    ShowCaption();
}

void ReplayViewer::ShowCaption() {
    engine::Text* text = caption_.Get();
    if (!text) return;
    const std::string state = finished_ ? "ended" : paused_ ? "paused" : fmt::format("{}x", speed_);
    text->text = fmt::format("REPLAY  {}  {:.1f} s", state, played_);
}

bool ReplayViewer::PlayOneFrame() {
    // Read before PlayFrame, so that played_ grows by the length of the frame just played and not
    // of the one after it.
    const double length = playback_.NextFrameLength();
    if (!playback_.PlayFrame()) {
        finished_ = true;
        return false;
    }
    played_ += length;
    // A sum of fractions such as 1/60 can end a hair under the mark; the 1e-9 keeps the pause from
    // coming one frame late.
    if (pauseAt && played_ + 1e-9 >= *pauseAt) {
        pauseAt.reset();
        paused_ = true;
    }
    return true;
}

void ReplayViewer::Advance(double seconds) {
    if (paused_ || finished_) {
        // Nothing of the game moves; the keys still arrive.
        app_.World().Input().Dispatch();
        // Time that was left over before the pause is not caught up afterwards.
        budget_ = 0.0;
    } else {
        // At 4x a window frame of 0.02 s adds 0.08 s, about four recorded frames of 0.02 s; a
        // remainder too short for a frame waits for the next call.
        budget_ += seconds * speed_;
        int frames = 0;
        while (!paused_ && !finished_ && budget_ >= playback_.NextFrameLength() &&
               frames < kMostFramesAtOnce) {
            budget_ -= playback_.NextFrameLength();
            if (!PlayOneFrame()) break;
            ++frames;
        }
        // Without this a long stall would keep the replay running at the cap for many window
        // frames after it.
        if (frames == kMostFramesAtOnce) budget_ = 0.0;
    }
    // Asked anew after the branch above: a key dispatched there may have ended the pause, and a
    // played frame may have begun one.
    if (paused_ || finished_)
        playing_.Release();
    else if (!playing_.Active())
        playing_ = app_.World().RequestFrames();
    ShowCaption();
}

void ReplayViewer::OnInputAction(engine::InputAction action) {
    switch (action) {
        case engine::InputAction::Confirm:
            TogglePause();
            break;
        case engine::InputAction::Right:
            Step();
            break;
        case engine::InputAction::Slot1:
            SetSpeed(1);
            break;
        case engine::InputAction::Slot2:
            SetSpeed(2);
            break;
        case engine::InputAction::Slot3:
            SetSpeed(4);
            break;
        default:
            break;
    }
}

void ReplayViewer::TogglePause() {
    if (finished_) return;
    paused_ = !paused_;
    ShowCaption();
}

void ReplayViewer::Step() {
    if (!paused_ || finished_) return;
    // With 7 actions played the goal is 8; the loop ends there or with the recording.
    const size_t goal = playback_.ActionsPlayed() + 1;
    while (playback_.ActionsPlayed() < goal && PlayOneFrame()) {
    }
    ShowCaption();
}

void ReplayViewer::SetSpeed(int speed) {
    // Anything but 2 or 4 becomes 1.
    speed_ = speed == 2 || speed == 4 ? speed : 1;
    ShowCaption();
}

}  // namespace Tavrin
