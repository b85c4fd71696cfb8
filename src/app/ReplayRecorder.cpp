#include "app/ReplayRecorder.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "app/ReplayFormat.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace Tavrin {

namespace fs = std::filesystem;

namespace {

/// "2026-12-24 08:00:00" -> "20261224-080000".
std::string FileStem(const std::string& when) {
    std::string stem;
    for (char c : when)
        if (c >= '0' && c <= '9') stem += c;
    if (stem.size() > 8) stem.insert(8, "-");
    return stem;
}

/// The score in a recording's last line, or -1 when the game has no end there.
int EndScore(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
    const std::streamoff tail = std::min<std::streamoff>(size, 64);
    std::string text(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(text.data(), tail);
    const size_t end = text.rfind(" end ");
    if (end == std::string::npos) return -1;
    try {
        return std::stoi(text.substr(end + 5));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::string folder, std::function<uint64_t()> frame)
    : folder_(std::move(folder)), frame_(std::move(frame)) {}

void ReplayRecorder::GameStarting(bool restart, bool resumed) {
    if (restart && out_.is_open()) {
        replay::Action a;
        a.kind = replay::Action::Kind::Restart;
        a.frame = Frame();
        a.random = engine::Random::Save();
        Write(replay::ActionLine(a));
        return;
    }
    out_.close();
    std::error_code error;
    fs::create_directories(folder_, error);
    const std::string started = engine::WallClock::Now().ToString();
    const std::string stem = (fs::path(folder_) / FileStem(started)).string();
    path_ = stem + kExtension;
    for (int n = 2; fs::exists(path_, error); ++n) path_ = stem + "-" + std::to_string(n) + kExtension;
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        engine::Log::Warning("[Replay] cannot write the recording " + path_);
        path_.clear();
        return;
    }
    startFrame_ = frame_();
    replay::Header h;
    h.format = replay::kFormatVersion;
    h.gameVersion = TAVRIN_VERSION;
    h.mode = "Normal";
    h.started = started;
    h.resumed = resumed;
    h.random = engine::Random::Save();
    Write(replay::HeaderText(h));
}

void ReplayRecorder::Write(const std::string& line) {
    if (!out_.is_open()) return;
    out_ << line;
    out_.flush();
}

void ReplayRecorder::WriteSlotAction(int kind, int slot, int row, int column) {
    replay::Action a;
    a.kind = static_cast<replay::Action::Kind>(kind);
    a.frame = Frame();
    a.slot = slot;
    a.row = row;
    a.column = column;
    Write(replay::ActionLine(a));
}

void ReplayRecorder::ShapePicked(int slot) {
    WriteSlotAction(static_cast<int>(replay::Action::Kind::Pick), slot, 0, 0);
}

void ReplayRecorder::ShapeDropped(int slot, int row, int column) {
    WriteSlotAction(static_cast<int>(replay::Action::Kind::Drop), slot, row, column);
}

void ReplayRecorder::ShapeReturned(int slot) {
    WriteSlotAction(static_cast<int>(replay::Action::Kind::Back), slot, 0, 0);
}

void ReplayRecorder::ReviveAnswered(bool revived) {
    replay::Action a;
    a.kind = replay::Action::Kind::Revive;
    a.frame = Frame();
    a.revived = revived;
    Write(replay::ActionLine(a));
}

void ReplayRecorder::GameEnded(int score) {
    if (!out_.is_open()) return;
    Write(replay::EndingLine({Frame(), score}));
    out_.close();
    path_.clear();
    Prune(folder_, kKeepLast, kKeepBest);
}

void ReplayRecorder::Prune(const std::string& folder, int keepLast, int keepBest) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == kExtension)
            files.push_back(entry.path());
    if (files.size() <= static_cast<size_t>(keepLast)) return;
    // Names begin with the start time, so the newest sort last.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<int, size_t>> byScore;
    for (size_t i = 0; i < files.size(); ++i)
        if (const int score = EndScore(files[i]); score >= 0) byScore.emplace_back(score, i);
    // Best first; of equal scores the newer one.
    std::sort(byScore.begin(), byScore.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<bool> keep(files.size(), false);
    for (size_t i = files.size() - static_cast<size_t>(keepLast); i < files.size(); ++i) keep[i] = true;
    for (size_t i = 0; i < byScore.size() && i < static_cast<size_t>(keepBest); ++i)
        keep[byScore[i].second] = true;
    for (size_t i = 0; i < files.size(); ++i)
        if (!keep[i]) fs::remove(files[i], error);
}

}  // namespace Tavrin
