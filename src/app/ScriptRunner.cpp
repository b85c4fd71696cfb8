/*
 * Carries out parsed script commands on a running app. Run takes them in order and stops at the
 * first error, a quit or a stop request; Execute turns one command into frame steps, pointer
 * events, a dump or a call on the app. PointerDown, PointerMove and PointerUp queue an event and
 * step one frame, and share the pressed flag and the last position. Drop and DropAny play a whole
 * move through that same pointer. Dump joins the app's state with the log lines and analytics
 * events that came after the dump before.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/StateDump.h"
#include "engine/Button.h"
#include "engine/InputSystem.h"
#include "engine/JsonText.h"
#include "engine/PointerEvents.h"
#include "engine/Screen.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/ShapeContainer.h"

namespace Tavrin {

namespace {
// Down, move and up all use this one pointer id, so that they belong to a single gesture.
constexpr int kScriptPointer = 0;

// Scripts and node boxes speak in canvas units, while the input queue takes screen points.
engine::Vec2 ToScreen(engine::World& world, double x, double y) {
    return world.Input().GetScreen().CanvasToScreen({static_cast<float>(x), static_cast<float>(y)});
}
}  // namespace

ScriptRunner::Outcome ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    Outcome outcome;
    for (const auto& c : commands) {
        // Asked before each command, so a stop requested while one ran keeps the next from
        // starting. The exit code stays 0, as after a quit.
        if (c.kind == ScriptCommand::Kind::Quit || app_.StopRequested()) {
            outcome.quit = true;
            break;
        }
        if (auto error = Execute(c); !error.empty()) {
            outcome.exitCode = 2;
            outcome.error = "line " + std::to_string(c.line) + ": " + error;
            break;
        }
    }
    return outcome;
}

// The event is only queued; the step after it is the frame in which the game handles it. Without
// that step a tap would queue its press and its release for the same frame. The position is kept
// for PointerUp.
void ScriptRunner::PointerDown(double x, double y) {
    app_.World().Input().QueuePointerDown(kScriptPointer, ToScreen(app_.World(), x, y));
    pointerDown_ = true;
    lastX_ = x, lastY_ = y;
    app_.Step(app_.Options().frameTime);
}

void ScriptRunner::PointerMove(double x, double y) {
    app_.World().Input().QueuePointerMove(kScriptPointer, ToScreen(app_.World(), x, y));
    lastX_ = x, lastY_ = y;
    app_.Step(app_.Options().frameTime);
}

// Releases where the pointer was last put, since "up" carries no coordinates of its own.
void ScriptRunner::PointerUp() {
    app_.World().Input().QueuePointerUp(kScriptPointer, ToScreen(app_.World(), lastX_, lastY_));
    pointerDown_ = false;
    app_.Step(app_.Options().frameTime);
}

std::string ScriptRunner::Execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    const auto& n = c.numbers;
    switch (c.kind) {
        case K::Wait:
            app_.Advance(n[0]);
            return "";
        case K::Frames:
            for (long i = 0; i < static_cast<long>(n[0]); ++i) app_.Step(app_.Options().frameTime);
            return "";
        case K::Tap:
            if (pointerDown_) return "tap while the pointer is down (add 'up' first)";
            PointerDown(n[0], n[1]);
            PointerUp();
            return "";
        case K::Down:
            if (pointerDown_) return "down while the pointer is already down";
            PointerDown(n[0], n[1]);
            return "";
        case K::Move:
            if (!pointerDown_) return "move without 'down' first";
            PointerMove(n[0], n[1]);
            return "";
        case K::Up:
            if (!pointerDown_) return "up without 'down' first";
            PointerUp();
            return "";
        case K::Drag: {
            if (pointerDown_) return "drag while the pointer is down (add 'up' first)";
            PointerDown(n[0], n[1]);
            const double frame = app_.Options().frameTime;
            // Rounds the time to whole frames: 0.5 s at 0.02 s a frame gives 25 moves. At least
            // one move is made, so a drag of 0 seconds still reaches its end point and the
            // division below never has a zero under it.
            const long steps = std::max(1L, static_cast<long>(n[4] / frame + 0.5));
            for (long i = 1; i <= steps; ++i) {
                // Runs from 1/steps to exactly 1, so the last move lies on the end point; the
                // start was already given by the press.
                const double t = double(i) / double(steps);
                PointerMove(n[0] + (n[2] - n[0]) * t, n[1] + (n[3] - n[1]) * t);
            }
            PointerUp();
            return "";
        }
        case K::Press:
            return Press(c.text);
        case K::Drop:
            return Drop(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]));
        case K::DropAny:
            return DropAny();
        case K::Watch:
            // Watching a path twice keeps one entry at its first place.
            if (std::find(watched_.begin(), watched_.end(), c.text) == watched_.end())
                watched_.push_back(c.text);
            return "";
        case K::Screenshot:
            // Counts as success, so one script serves windowed and headless runs.
            if (!screenshot) {
                engine::Log::Info("[Script] screenshot skipped in a headless run: " + c.text);
                return "";
            }
            return screenshot(c.text) ? "" : "could not write the screenshot '" + c.text + "'";
        case K::Dump: {
            // A damaged stored text quoted in a log line may be invalid UTF-8: it is shown, not fatal.
            const std::string text =
                Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
            if (c.text.empty()) {
                if (dumpOutput)
                    dumpOutput(text);
                else {
                    // A reader of the pipe sees each dump whole as soon as it is made.
                    std::fputs(text.c_str(), stdout);
                    std::fflush(stdout);
                }
                return "";
            }
            // Binary mode keeps each line end as it is in the text. A file that could not be
            // opened fails at the write below.
            std::ofstream out(c.text, std::ios::binary);
            if (!(out << text)) return "could not write the dump '" + c.text + "'";
            return "";
        }
        case K::Now:
            if (!app_.Clock())
                return "the wall clock is not scriptable in this run (use --now or --headless)";
            // ParseScript refused a time that does not parse, so there is a value to dereference
            // for commands that came from it.
            app_.Clock()->Set(*engine::DateTime::Parse(c.text));
            return "";
        case K::Scene:
            // Loads on a later frame, as a scene change in the game does.
            return app_.World().LoadSceneAsync(c.text) ? "" : "no scene named '" + c.text + "'";
        // Run ends on this kind before it calls Execute, so this case only answers a direct call.
        case K::Quit:
            return "";
    }
    return "unhandled command";
}

// The world's root is searched before the scene's, so it wins when both hold the path. Null when
// neither does.
engine::Node* ScriptRunner::FindNode(const std::string& path) {
    engine::Node* node = app_.World().Root().Find(path);
    return node ? node : app_.World().SceneRoot().Find(path);
}

// Taps the centre of the node's box through the input queue and calls no handler itself, so the
// press takes the way of a player's touch. An empty answer means that the tap was made, not that
// something came of it.
std::string ScriptRunner::Press(const std::string& path) {
    engine::Node* node = FindNode(path);
    if (!node) return "no node at '" + path + "'";
    if (!node->ActiveInHierarchy()) return "'" + path + "' is not shown";
    // Buttons, tabs and the other things a tap clicks.
    if (!node->GetComponent<engine::Button>() && !node->GetComponent<engine::IPointerClickHandler>())
        return "'" + path + "' is not a button";
    const engine::Vec2 centre = node->WorldRect().Center();
    PointerDown(centre.x, centre.y);
    PointerUp();
    return "";
}

// Plays a placement as a player would: press the slot, wait for the pick-up, carry the shape so
// that its first block lies on the given cell, and release. A slot or cell that does not exist, or
// an empty slot, is an error; a shape that is not picked up or goes back to its slot is only
// logged, and the script goes on.
std::string ScriptRunner::Drop(int slot, int row, int col) {
    if (pointerDown_) return "drop while the pointer is down (add 'up' first)";
    BlockGameManager* game = BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
    BlockShapeManager* shapes = game ? game->shapeManager.Get() : nullptr;
    BlockBoardManager* board = game ? game->boardManager.Get() : nullptr;
    if (!game || !shapes || !board) return "drop needs a game in play";
    ShapeContainer* container = shapes->GetContainer(slot);
    if (!container) return "there is no slot " + std::to_string(slot);
    ShapeInfo* shape = container->shapeInfo.Get();
    if (!shape) return "slot " + std::to_string(slot) + " is empty";
    Block* cell = board->GetBlock(row, col);
    if (!cell)
        return "there is no board cell at row " + std::to_string(row) + " column " + std::to_string(col);
    const double frame = app_.Options().frameTime;
    const engine::Vec2 target = cell->GetNode()->WorldPosition();

    const engine::Vec2 press = container->GetNode()->WorldRect().Center();
    PointerDown(press.x, press.y);
    if (!game->currentShape && container->pointerDown) {
        // The rotate prop is on: a move past the tap limit makes the touch a drag.
        const float nudge =
            app_.World().Input().GetScreen().PixelsToCanvas(ShapeContainer::kTapMoveLimit * 2.0f);
        PointerMove(press.x, press.y + nudge);
        app_.Step(frame);
    }
    // The press may have picked up nothing or something else. The pointer is released before
    // leaving, since a pointer left down would make the next tap or drag fail.
    if (game->currentShape.Get() != shape) {
        PointerUp();
        engine::Log::Info("[Script] drop: the shape in slot " + std::to_string(slot) + " was not picked up");
        return "";
    }
    // Let the pick-up's growth finish, so the anchor's place relative to the shape stays put.
    app_.Advance(static_cast<double>(game->selectedTime) + 2.0 * frame);

    // Where the finger must be for the anchor cell to come to rest on the cell's centre.
    engine::Screen& screen = app_.World().Input().GetScreen();
    // From the shape's own position to its first block. It does not change while the shape is
    // carried, so it can be taken off the target once.
    const engine::Vec2 anchorOffset = shape->firstBlockPos() - shape->GetNode()->WorldPosition();
    const engine::Vec2 begin = screen.ScreenToCanvas(game->_shapeBeginPos);
    // Works back from the target to the finger: take off the anchor's offset and the lift above
    // the finger, then undo the drag factor, which scales the way from the begin point. With begin
    // (0, -600), target (100, 200), offset (-50, 50), a lift of 150 and a factor of 1.5, the shape
    // belongs at (150, 0) and the finger at (100, -200).
    const engine::Vec2 shapeAt = target - anchorOffset - engine::Vec2{0.0f, game->DragYOffsetCanvas()};
    const engine::Vec2 finger = begin + (shapeAt - begin) / BlockGameManager::kDragFactor;

    constexpr int kMoveFrames = 10;
    // Starts at the last pointer position and not at the press point, as the nudge above may have
    // moved it.
    const engine::Vec2 from{static_cast<float>(lastX_), static_cast<float>(lastY_)};
    for (int i = 1; i <= kMoveFrames; ++i) {
        const engine::Vec2 p = engine::Vec2::Lerp(from, finger, float(i) / float(kMoveFrames));
        PointerMove(p.x, p.y);
    }
    // Ten frames without a move give the shape time to catch up with the finger.
    for (int i = 0; i < kMoveFrames; ++i) app_.Step(frame);
    // The preview follows where the shape is, not where it is going: one more small move once it has
    // settled puts the preview under its resting place.
    PointerMove(finger.x + 0.5f, finger.y);
    // Back to the computed point, so that the release does not happen half a unit beside it.
    PointerMove(finger.x, finger.y);
    PointerUp();
    // PointerUp has stepped the frame that handled the release, so the flag already tells whether
    // the shape was taken by the board.
    if (!game->checkBreaking) {
        engine::Log::Info("[Script] drop: the shape went back to slot " + std::to_string(slot));
        return "";
    }
    // The drop is over once its landing and its board check have run.
    for (int i = 0; i < 600 && game->checkBreaking; ++i) app_.Step(frame);
    // Also reached when the flag is still set after 600 frames; the cap keeps a script from
    // waiting without end.
    return "";
}

// Takes the first slot whose shape fits and the first placement listed for it, with no search for
// a better one, then leaves the move to Drop and passes on its answer.
std::string ScriptRunner::DropAny() {
    BlockGameManager* game = BlockGameManager::IsInited() ? BlockGameManager::Instance() : nullptr;
    BlockShapeManager* shapes = game ? game->shapeManager.Get() : nullptr;
    Game& core = Game::Instance();
    GameLevelSystem* levels =
        core.SystemGroup->HasSystem<GameLevelSystem>() ? core.GetSystem<GameLevelSystem>() : nullptr;
    if (!game || !shapes || !levels) return "drop-any needs a game in play";
    for (size_t slot = 0; slot < shapes->ContainerCount(); ++slot) {
        const ShapeContainer* container = shapes->GetContainer(static_cast<int>(slot));
        ShapeInfo* shape = container ? container->shapeInfo.Get() : nullptr;
        if (!shape) continue;
        const auto fits = levels->GetCanPlaceShapes({shape->Footprint()});
        // Either level can be empty, and front() on an empty container is undefined.
        if (fits.empty() || fits.begin()->second.empty()) continue;
        // A placement lists the anchor cell first.
        const IBoardCell* anchor = fits.begin()->second.front().front();
        return Drop(static_cast<int>(slot), anchor->CellRowId(), anchor->CellColumnId());
    }
    // A full board is no error: the script goes on, and the log line tells what happened.
    engine::Log::Info("[Script] drop-any: no shape fits the board");
    return "";
}

// Moves the marks for log and analytics forward, so each call takes its lines away from the next.
// With 40 log lines at one dump and 55 at the following, the second holds the lines at index 40 to
// 54.
nlohmann::json ScriptRunner::Dump() {
    auto lines = app_.LogCapture().Lines();
    nlohmann::json log = nlohmann::json::array();
    for (size_t i = logLinesDumped_; i < lines.size(); ++i) log.push_back(lines[i].text);
    logLinesDumped_ = lines.size();
    nlohmann::json dump = BuildStateDump(app_);
    dump["log"] = std::move(log);
    dump["analyticsFile"] = app_.AnalyticsFile();
    dump["analytics"] = AnalyticsSincePreviousDump();
    // The key is left out as long as no path is watched.
    if (!watched_.empty()) dump["nodes"] = WatchedNodes();
    return dump;
}

// A path that finds no node gives null, while a node that is there but hidden gives its box with
// "shown" false, so a reader can tell the two apart.
nlohmann::json ScriptRunner::WatchedNodes() {
    nlohmann::json nodes = nlohmann::json::object();
    for (const std::string& path : watched_) {
        engine::Node* node = FindNode(path);
        if (!node) {
            nodes[path] = nullptr;
            continue;
        }
        const engine::Rect box = node->WorldRect();
        nodes[path] = {{"shown", node->ActiveInHierarchy()},
                       {"rect", {box.min.x, box.min.y, box.Max().x, box.Max().y}}};
    }
    return nodes;
}

nlohmann::json ScriptRunner::AnalyticsSincePreviousDump() {
    // The desktop analytics backend appends one JSON object a line; this run's begin where the app
    // found the file, and a line still being written (no newline yet) waits for the next dump.
    // A file that is shorter than where the last dump stopped was moved aside when it grew full: the
    // new one is read from its start. One dump takes at most kMaxDumpBytes; the rest waits for the next.
    constexpr uint64_t kMaxDumpBytes = 8u << 20;
    nlohmann::json events = nlohmann::json::array();
    std::ifstream in(app_.AnalyticsFile(), std::ios::binary);
    if (!in) return events;
    std::error_code sizeError;
    const uint64_t size = std::filesystem::file_size(app_.AnalyticsFile(), sizeError);
    // The mark starts at 0, so the first dump begins where the app found the file: with a start of
    // 5000 and a mark of 0 it reads from 5000. Once the mark has reached 7200, that counts.
    uint64_t at = std::max(analyticsDumped_, app_.AnalyticsStart());
    if (!sizeError && size < at) at = 0;
    in.seekg(static_cast<std::streamoff>(at));
    const uint64_t stop = at + kMaxDumpBytes;
    std::string line;
    // The limit is tested between lines, so a line that begins before it is still taken whole.
    while (at < stop && std::getline(in, line)) {
        // getline sets eof only when it ran out of input before a newline. Leaving here keeps the
        // position at the start of that unfinished line.
        if (in.eof()) break;
        // The newline is not in the string but is in the file: a line of 99 characters moves the
        // position by 100.
        at += line.size() + 1;
        nlohmann::json event;
        std::string error;
        // A line that is not valid JSON is passed over; the position has already moved, so it is
        // not tried again.
        if (engine::ParseJson(line, event, error)) events.push_back(std::move(event));
    }
    analyticsDumped_ = at;
    return events;
}

}  // namespace Tavrin
