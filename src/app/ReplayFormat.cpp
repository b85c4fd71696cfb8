/*
 * Turns a recorded game into lines of text and back. The writers make whole lines with their line
 * ends, and Parse walks the text line by line: seven header lines in fixed order, then the body,
 * where ReadBodyLine takes actions, frame runs and the ending. Both directions share kWords and
 * PhaseName, so kinds and phases have one spelling. Reading is strict about order, ranges and
 * left-over words, because the playback relies on ascending frames and on runs without gaps.
 */
#include "app/ReplayFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>

namespace Tavrin::replay {

namespace {

using Kind = Action::Kind;
using engine::FramePhase;

/// The longest frame a recording may hold: a stalled window is clamped far below it.
constexpr double kLongestFrame = 60.0;

// The phases that may follow "@". Between is left out because its name is empty, so "12@" matches
// nothing here and is refused.
constexpr FramePhase kPhases[] = {FramePhase::Input,  FramePhase::Update,     FramePhase::Timers,
                                  FramePhase::Tweens, FramePhase::EndOfFrame, FramePhase::SceneLoad};

struct Word {
    Kind kind;
    const char* name;
};
// Both directions use this table: KindName looks up the word to write, ReadBodyLine the kind to
// read. A new kind needs a row here as well as a case in ActionLine and in ReadBodyLine.
constexpr Word kWords[] = {{Kind::Pick, "pick"},     {Kind::Over, "over"},      {Kind::Drop, "drop"},
                           {Kind::Back, "back"},     {Kind::Turn, "turn"},      {Kind::Prop, "prop"},
                           {Kind::Grant, "grant"},   {Kind::Pause, "pause"},    {Kind::Resume, "resume"},
                           {Kind::Revive, "revive"}, {Kind::Restart, "restart"}};

const char* KindName(Kind kind) {
    for (const Word& w : kWords)
        if (w.kind == kind) return w.name;
    return "";
}

// ReadBodyLine repeats these two spellings as literals, so a change has to be made in both places.
const char* PropName(Action::Prop prop) {
    return prop == Action::Prop::Rotate ? "rotate" : "oneblock";
}

std::string RandomText(const engine::Random::Snapshot& r) {
    return fmt::format("{} {} {} {} {}", r.global[0], r.global[1], r.global[2], r.global[3], r.fresh);
}

bool ReadRandom(std::istringstream& in, engine::Random::Snapshot& r) {
    for (auto& word : r.global)
        if (!(in >> word)) return false;
    return static_cast<bool>(in >> r.fresh);
}

// True when only white space is left, which is how a line with too many words is told from a whole
// one.
bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

bool ReadSlot(std::istringstream& in, int& slot) {
    return (in >> slot) && slot >= 0 && slot <= 2;
}

/// "FRAME" or "FRAME@PHASE".
bool ReadFrame(const std::string& word, uint64_t& frame, FramePhase& phase) {
    const size_t at = word.find('@');
    const std::string number = word.substr(0, at);
    // Twelve digits at most keep std::stoull from overflowing, and the digits-only test keeps it
    // from accepting a sign or trailing letters.
    if (number.empty() || number.size() > 12 || number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    frame = std::stoull(number);
    if (frame > kMaxFrames) return false;
    phase = FramePhase::Between;
    if (at == std::string::npos) return true;
    const std::string name = word.substr(at + 1);
    for (FramePhase p : kPhases)
        if (name == PhaseName(p)) {
            phase = p;
            return true;
        }
    return false;
}

/// "LENGTH" or "LENGTHxCOUNT" appended to `runs`, following on from the runs before.
bool ReadRun(const std::string& word, uint64_t first, std::vector<FrameRun>& runs) {
    const size_t times = word.find('x');
    // The default is a run of one frame: with first 10, "0.5" covers frame 10 alone and "0.5x3"
    // covers frames 10 to 12.
    FrameRun run{first, 1, 0.0};
    try {
        size_t used = 0;
        const std::string length = word.substr(0, times);
        run.seconds = std::stod(length, &used);
        // std::stod stops quietly at the first character it cannot use, so a length like "0.5s" is
        // caught by comparing how much of it was read.
        if (used != length.size()) return false;
        if (times != std::string::npos) {
            const std::string count = word.substr(times + 1);
            if (count.empty() || count.size() > 12 ||
                count.find_first_not_of("0123456789") != std::string::npos)
                return false;
            run.count = std::stoull(count);
        }
    } catch (const std::exception&) {
        return false;
    }
    // std::stod also accepts "nan" and "inf", hence the finite test. The last frame of the run,
    // first + count - 1, may be kMaxFrames itself but not beyond it.
    if (!std::isfinite(run.seconds) || run.seconds <= 0.0 || run.seconds > kLongestFrame || run.count == 0 ||
        run.count > kMaxFrames || first + run.count > kMaxFrames + 1)
        return false;
    runs.push_back(run);
    return true;
}

// The frame after the last one whose length is known. With no runs it is 1, since frame 0 is the
// game's start and has no length of its own.
uint64_t FramesEnd(const Recording& r) {
    return r.frames.empty() ? 1 : r.frames.back().first + r.frames.back().count;
}

/// One action, frames or ending line; false when it is not one.
bool ReadBodyLine(const std::string& line, Recording& out, uint64_t& lastFrame) {
    std::istringstream in(line);
    Action a;
    std::string frameWord, what;
    if (!(in >> frameWord >> what) || !ReadFrame(frameWord, a.frame, a.phase)) return false;
    // Equal frames are fine, as several things can happen in one frame, but going back is not:
    // ReplayPlayback takes the actions in order and looks no further than the next one.
    if (a.frame < lastFrame) return false;
    lastFrame = a.frame;
    if (what == "end") {
        Ending e{a.frame, 0};
        if (!(in >> e.score) || !AtEnd(in)) return false;
        out.ending = e;
        return true;
    }
    if (what == "frames") {
        // A frames line must pick up exactly where the runs so far end. After "1 frames 0.5x3
        // 0.25", which covers frames 1 to 4, the next one has to begin with 5.
        if (a.phase != FramePhase::Between || a.frame != FramesEnd(out)) return false;
        std::string run;
        uint64_t next = a.frame;
        size_t runs = 0;
        while (in >> run) {
            // Runs read before a bad one stay in `out`, so the lengths up to the damage still
            // serve the playback.
            if (!ReadRun(run, next, out.frames)) return false;
            next = out.frames.back().first + out.frames.back().count;
            ++runs;
        }
        return runs > 0;
    }
    const Word* word = nullptr;
    for (const Word& w : kWords)
        if (what == w.name) word = &w;
    if (!word) return false;
    a.kind = word->kind;
    switch (a.kind) {
        case Kind::Pick:
        case Kind::Back:
        case Kind::Turn:
            if (!ReadSlot(in, a.slot)) return false;
            break;
        case Kind::Drop:
            if (!ReadSlot(in, a.slot) || !(in >> a.row >> a.column) || a.row < 0 || a.column < 0)
                return false;
            break;
        case Kind::Over: {
            std::string row;
            if (!(in >> row)) return false;
            // The field is read as text first because it may be "none" in place of a row. A
            // written -1 is refused below, so off the board has one spelling.
            if (row == "none") {
                a.row = a.column = -1;
                break;
            }
            std::istringstream cell(row);
            if (!(cell >> a.row) || !AtEnd(cell) || !(in >> a.column) || a.row < 0 || a.column < 0)
                return false;
            break;
        }
        case Kind::Prop: {
            std::string prop, on;
            if (!(in >> prop >> on) || (prop != "rotate" && prop != "oneblock") ||
                (on != "on" && on != "off"))
                return false;
            a.prop = prop == "rotate" ? Action::Prop::Rotate : Action::Prop::OneBlock;
            a.yes = on == "on";
            break;
        }
        case Kind::Grant: {
            std::string prop;
            if (!(in >> prop) || (prop != "rotate" && prop != "oneblock")) return false;
            a.prop = prop == "rotate" ? Action::Prop::Rotate : Action::Prop::OneBlock;
            break;
        }
        case Kind::Pause:
        case Kind::Resume:
            break;
        case Kind::Revive: {
            std::string answer;
            if (!(in >> answer) || (answer != "yes" && answer != "no")) return false;
            a.yes = answer == "yes";
            break;
        }
        case Kind::Restart:
            if (!ReadRandom(in, a.random)) return false;
            break;
    }
    if (!AtEnd(in)) return false;
    out.actions.push_back(a);
    return true;
}

}  // namespace

const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Between:
            return "";
        case FramePhase::Input:
            return "input";
        case FramePhase::Update:
            return "update";
        case FramePhase::Timers:
            return "timers";
        case FramePhase::Tweens:
            return "tweens";
        case FramePhase::EndOfFrame:
            return "end-of-frame";
        case FramePhase::SceneLoad:
            return "scene-load";
    }
    return "";
}

// The lines come in the order Parse expects. An empty state is written as "{}" since Parse refuses
// a state line with nothing after the word, and the space before the level is written only when
// there is a level.
std::string HeaderText(const Header& h) {
    return fmt::format("{} {}\nversion {}\nmode {}{}{}\nstarted {}\nat {} {} {}\nstart {} {}\nstate {}\n",
                       kMagic, h.format, h.gameVersion, h.mode, h.level.empty() ? "" : " ", h.level,
                       h.started, h.appFrame, h.appTime, h.clockMs, h.resumed ? "resumed" : "new",
                       RandomText(h.random), h.state.empty() ? "{}" : h.state);
}

// A drop from slot 1 to row 3, column 4 in the update phase of frame 120 becomes "120@update drop
// 1 3 4"; between frames it is "120 drop 1 3 4".
std::string ActionLine(const Action& a) {
    const FramePhase phase = a.phase;
    std::string line = fmt::format("{}{}{} {}", a.frame, phase == FramePhase::Between ? "" : "@",
                                   PhaseName(phase), KindName(a.kind));
    switch (a.kind) {
        case Kind::Pick:
        case Kind::Back:
        case Kind::Turn:
            line += fmt::format(" {}", a.slot);
            break;
        case Kind::Drop:
            line += fmt::format(" {} {} {}", a.slot, a.row, a.column);
            break;
        case Kind::Over:
            line += a.row < 0 ? std::string(" none") : fmt::format(" {} {}", a.row, a.column);
            break;
        case Kind::Prop:
            line += fmt::format(" {} {}", PropName(a.prop), a.yes ? "on" : "off");
            break;
        case Kind::Grant:
            line += fmt::format(" {}", PropName(a.prop));
            break;
        case Kind::Pause:
        case Kind::Resume:
            break;
        case Kind::Revive:
            line += a.yes ? " yes" : " no";
            break;
        case Kind::Restart:
            line += " " + RandomText(a.random);
            break;
    }
    return line + "\n";
}

std::string FramesLine(const std::vector<FrameRun>& runs) {
    if (runs.empty()) return {};
    // Only the first run's frame is written, so the runs must follow each other without a gap: {1,
    // 3, 0.5} and {4, 1, 0.25} give "1 frames 0.5x3 0.25". fmt writes a double in the shortest
    // form that reads back as the same value, so no length is rounded.
    std::string line = fmt::format("{} frames", runs.front().first);
    for (const FrameRun& run : runs)
        line +=
            run.count == 1 ? fmt::format(" {}", run.seconds) : fmt::format(" {}x{}", run.seconds, run.count);
    return line + "\n";
}

std::string EndingLine(const Ending& e) {
    return fmt::format("{} end {}\n", e.frame, e.score);
}

Recording Parse(std::string_view text) {
    Recording out;
    int lineNumber = 0;
    size_t at = 0;
    uint64_t lastFrame = 0;
    enum class Part { Magic, Version, Mode, Started, At, Start, State, Body } part = Part::Magic;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        ++lineNumber;
        if (end == std::string_view::npos) {
            out.problem = fmt::format("line {}: cut off before its end", lineNumber);
            break;
        }
        const std::string line(text.substr(at, end - at));
        at = end + 1;
        std::istringstream in(line);
        std::string key;
        in >> key;
        bool sound = true;
        switch (part) {
            case Part::Magic:
                sound = key == kMagic && (in >> out.header.format) && AtEnd(in);
                // A recording of another format stops here: its lines may mean other things.
                if (sound && out.header.format != kFormatVersion) {
                    out.problem =
                        fmt::format("format {} is not this game's ({})", out.header.format, kFormatVersion);
                    return out;
                }
                part = Part::Version;
                break;
            case Part::Version:
                sound = key == "version" && (in >> out.header.gameVersion) && AtEnd(in);
                part = Part::Mode;
                break;
            case Part::Mode:
                sound = key == "mode" && (in >> out.header.mode);
                if (sound) {
                    // The rest of the line is the level, spaces included, so a level of two words,
                    // such as a day and its origin, stays whole. With no level, find_first_not_of
                    // gives npos and the erase leaves the string empty.
                    std::getline(in, out.header.level);
                    out.header.level.erase(0, out.header.level.find_first_not_of(' '));
                }
                part = Part::Started;
                break;
            case Part::Started:
                // "started " is eight characters long. The time after it holds a space, so it is
                // cut from the line and not read as a word.
                sound = key == "started" && line.size() > 8;
                if (sound) out.header.started = line.substr(8);
                part = Part::At;
                break;
            case Part::At:
                sound = key == "at" &&
                        (in >> out.header.appFrame >> out.header.appTime >> out.header.clockMs) && AtEnd(in);
                part = Part::Start;
                break;
            case Part::Start: {
                std::string how;
                sound = key == "start" && (in >> how) && (how == "new" || how == "resumed") &&
                        ReadRandom(in, out.header.random) && AtEnd(in);
                out.header.resumed = how == "resumed";
                part = Part::State;
                break;
            }
            case Part::State:
                sound = key == "state" && line.size() > 6;
                if (sound) out.header.state = line.substr(6);
                part = Part::Body;
                break;
            case Part::Body:
                // Nothing may follow the ending line, not even a line that would be sound by
                // itself.
                sound = !out.ending && ReadBodyLine(line, out, lastFrame);
                break;
        }
        if (!sound) {
            out.problem = fmt::format("line {}: not understood", lineNumber);
            break;
        }
    }
    // Text that stops cleanly between two header lines fails on no single line, so it is caught
    // here, as is empty text.
    if (out.problem.empty() && part != Part::Body) out.problem = "the header is incomplete";
    return out;
}

}  // namespace Tavrin::replay
