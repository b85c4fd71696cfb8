/*
 * Turns the calls made during a game into lines of text, in one file at a time. GameStarting opens
 * the file and writes its header, the action methods build an Action that Write stamps with frame
 * and phase, and GameEnded writes the score, closes the file and prunes the folder. Whether out_
 * is open decides if anything is recorded: while it is closed, frames and actions are dropped.
 * FrameStarting has to come before the world steps, since it numbers the frame to come.
 */
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/ReplayModes.h"
#include "app/ReplayStartState.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "game/core/GameGloble.h"

namespace Tavrin {

namespace fs = std::filesystem;

namespace {

/// "2026-12-24 08:00:00" -> "20261224-080000".
std::string FileStem(const std::string& when) {
    std::string stem;
    for (char c : when)
        if (c >= '0' && c <= '9') stem += c;
    // Fourteen digits get a dash between date and time; eight or fewer stay as they are.
    if (stem.size() > 8) stem.insert(8, "-");
    return stem;
}

/// The score in a recording's last line, or -1 when the game has no end there.
int EndScore(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
    // Only the last 64 bytes are looked at, so a long recording costs no more than a short one.
    const std::streamoff tail = std::min<std::streamoff>(size, 64);
    std::string text(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(text.data(), tail);
    const size_t end = text.rfind(" end ");
    if (end == std::string::npos) return -1;
    try {
        // Skips the five characters of the marker, so a tail of "900 end 4200" gives 4200. Text
        // that is no number, or one too large for int, throws and counts as no end.
        return std::stoi(text.substr(end + 5));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::string folder, const engine::World& world)
    : folder_(std::move(folder)), world_(world), runStart_(replay::CaptureRunStart()) {}

uint64_t ReplayRecorder::Frame() const {
    return world_.FrameCount() - startFrame_;
}

void ReplayRecorder::FrameStarting(double seconds) {
    if (!out_.is_open()) return;
    // The world has not counted this frame yet, hence the + 1: with startFrame_ and FrameCount()
    // both 500, the coming frame is number 1.
    const uint64_t frame = world_.FrameCount() + 1 - startFrame_;
    if (!unwritten_.empty()) {
        replay::FrameRun& last = unwritten_.back();
        // Neighbouring frames of exactly equal length share one run: first 7, count 3 covers
        // frames 7 to 9, and frame 10 of the same length makes the count 4.
        if (last.seconds == seconds && last.first + last.count == frame) {
            ++last.count;
            return;
        }
    }
    unwritten_.push_back({frame, 1, seconds});
}

void ReplayRecorder::GameStarting(bool restart) {
    const replay::ModeEntry* mode = replay::ModeOf(GameGloble::gameMode);
    if (!mode) {
        // A mode recordings do not know yet: its game goes unrecorded.
        out_.close();
        path_.clear();
        return;
    }
    // A restart goes on in the open file, with the random state of that moment. With no file open
    // it begins a new one, which never counts as resumed.
    if (restart && out_.is_open()) {
        replay::Action a;
        a.kind = replay::Action::Kind::Restart;
        a.random = engine::Random::Save();
        Write(a);
        return;
    }
    Open(*mode, !restart && mode->resumes());
}

void ReplayRecorder::Open(const replay::ModeEntry& mode, bool resumed) {
    // A game broken off here keeps its file without an end line; clearing the runs keeps its last
    // frames out of the new file.
    out_.close();
    unwritten_.clear();
    path_.clear();
    // No data folder (no home folder is known): nothing is recorded.
    if (folder_.empty()) return;
    std::error_code error;
    fs::create_directories(folder_, error);
    const engine::DateTime now = engine::WallClock::Now();
    const std::string started = now.ToString();
    const std::string stem = (fs::path(folder_) / FileStem(started)).string();
    path_ = stem + kExtension;
    // A second game begun in the same second gets "-2" before the extension, the next "-3", so
    // that opening with trunc does not wipe the earlier recording.
    for (int n = 2; fs::exists(path_, error); ++n) path_ = stem + "-" + std::to_string(n) + kExtension;
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        engine::Log::Warning("[Replay] cannot write the recording " + path_);
        path_.clear();
        return;
    }
    startFrame_ = world_.FrameCount();
    replay::Header h;
    h.format = replay::kFormatVersion;
    h.gameVersion = TAVRIN_VERSION;
    h.mode = mode.name;
    h.level = mode.level();
    h.started = started;
    h.appFrame = startFrame_;
    h.appTime = world_.Time();
    h.clockMs = now.UnixMilliseconds();
    h.resumed = resumed;
    h.random = engine::Random::Save();
    h.state = replay::CaptureStartState(resumed, runStart_);
    WriteLine(replay::HeaderText(h));
}

void ReplayRecorder::WriteLine(const std::string& line) {
    if (!out_.is_open()) return;
    out_ << replay::FramesLine(unwritten_) << line;
    unwritten_.clear();
    out_.flush();
}

void ReplayRecorder::Write(replay::Action a) {
    // Frame and phase are filled in here for every kind of action, so callers leave them unset.
    a.frame = Frame();
    a.phase = world_.Phase();
    WriteLine(replay::ActionLine(a));
}

namespace {

replay::Action SlotAction(replay::Action::Kind kind, int slot) {
    replay::Action a;
    a.kind = kind;
    a.slot = slot;
    return a;
}

replay::Action PropAction(replay::Action::Kind kind, IPlayRecorder::Prop prop) {
    replay::Action a;
    a.kind = kind;
    a.prop =
        prop == IPlayRecorder::Prop::Rotate ? replay::Action::Prop::Rotate : replay::Action::Prop::OneBlock;
    return a;
}

}  // namespace

void ReplayRecorder::ShapePicked(int slot) {
    Write(SlotAction(replay::Action::Kind::Pick, slot));
}

void ReplayRecorder::PreviewMoved(int row, int column) {
    replay::Action a;
    a.kind = replay::Action::Kind::Over;
    // Any negative row means no cell, and the column is dropped with it: (-1, 4) is written as
    // (-1, -1).
    a.row = row < 0 ? -1 : row;
    a.column = row < 0 ? -1 : column;
    Write(a);
}

void ReplayRecorder::ShapeDropped(int slot, int row, int column) {
    replay::Action a = SlotAction(replay::Action::Kind::Drop, slot);
    a.row = row;
    a.column = column;
    Write(a);
}

void ReplayRecorder::ShapeReturned(int slot) {
    Write(SlotAction(replay::Action::Kind::Back, slot));
}

void ReplayRecorder::ShapeTurned(int slot) {
    Write(SlotAction(replay::Action::Kind::Turn, slot));
}

void ReplayRecorder::PropSwitched(Prop prop, bool on) {
    replay::Action a = PropAction(replay::Action::Kind::Prop, prop);
    a.yes = on;
    Write(a);
}

void ReplayRecorder::PropGranted(Prop prop) {
    Write(PropAction(replay::Action::Kind::Grant, prop));
}

void ReplayRecorder::PauseSwitched(bool paused) {
    replay::Action a;
    a.kind = paused ? replay::Action::Kind::Pause : replay::Action::Kind::Resume;
    Write(a);
}

void ReplayRecorder::ReviveAnswered(bool revived) {
    replay::Action a;
    a.kind = replay::Action::Kind::Revive;
    a.yes = revived;
    Write(a);
}

void ReplayRecorder::GameEnded(int score) {
    if (!out_.is_open()) return;
    WriteLine(replay::EndingLine({Frame(), score}));
    out_.close();
    // path_ is left empty, as no file is being written between games.
    lastEnded_ = std::exchange(path_, {});
    Prune(folder_, kKeepLast, kKeepBest);
}

void ReplayRecorder::Prune(const std::string& folder, int keepLast, int keepBest) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == kExtension)
            files.push_back(entry.path());
    // This return also keeps the unsigned subtraction of keepLast below from wrapping around.
    if (files.size() <= static_cast<size_t>(keepLast)) return;
    // Names begin with the start time, so the newest sort last.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<int, size_t>> byScore;
    // Recordings without an end give -1 and stay out of the ranking, so only being recent can keep
    // them.
    for (size_t i = 0; i < files.size(); ++i)
        if (const int score = EndScore(files[i]); score >= 0) byScore.emplace_back(score, i);
    // Best first; of equal scores the newer one.
    std::sort(byScore.begin(), byScore.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<bool> keep(files.size(), false);
    // With 53 files and keepLast 50, indices 3 to 52 stay, and 0 to 2 survive only among the best.
    // The two groups may overlap, so keepBest adds at most that many files.
    for (size_t i = files.size() - static_cast<size_t>(keepLast); i < files.size(); ++i) keep[i] = true;
    for (size_t i = 0; i < byScore.size() && i < static_cast<size_t>(keepBest); ++i)
        keep[byScore[i].second] = true;
    for (size_t i = 0; i < files.size(); ++i)
        if (!keep[i]) fs::remove(files[i], error);
}

}  // namespace Tavrin
