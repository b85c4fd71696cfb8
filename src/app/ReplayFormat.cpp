#include "app/ReplayFormat.h"

#include <fmt/format.h>

#include <sstream>

namespace Tavrin::replay {

namespace {

std::string RandomText(const engine::Random::Snapshot& r) {
    return fmt::format("{} {} {} {} {}", r.global[0], r.global[1], r.global[2], r.global[3], r.fresh);
}

bool ReadRandom(std::istringstream& in, engine::Random::Snapshot& r) {
    for (auto& word : r.global)
        if (!(in >> word)) return false;
    return static_cast<bool>(in >> r.fresh);
}

bool AtEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

/// One action or ending line; false when it is not one.
bool ReadBodyLine(const std::string& line, Recording& out) {
    std::istringstream in(line);
    Action a;
    std::string what;
    if (!(in >> a.frame >> what)) return false;
    if (!out.actions.empty() && a.frame < out.actions.back().frame) return false;
    if (what == "end") {
        Ending e{a.frame, 0};
        if (!(in >> e.score) || !AtEnd(in)) return false;
        out.ending = e;
        return true;
    }
    if (what == "pick" || what == "back") {
        a.kind = what == "pick" ? Action::Kind::Pick : Action::Kind::Back;
        if (!(in >> a.slot) || a.slot < 0 || a.slot > 2) return false;
    } else if (what == "drop") {
        a.kind = Action::Kind::Drop;
        if (!(in >> a.slot >> a.row >> a.column) || a.slot < 0 || a.slot > 2 || a.row < 0 || a.column < 0)
            return false;
    } else if (what == "revive") {
        a.kind = Action::Kind::Revive;
        std::string answer;
        if (!(in >> answer) || (answer != "yes" && answer != "no")) return false;
        a.revived = answer == "yes";
    } else if (what == "restart") {
        a.kind = Action::Kind::Restart;
        if (!ReadRandom(in, a.random)) return false;
    } else {
        return false;
    }
    if (!AtEnd(in)) return false;
    out.actions.push_back(a);
    return true;
}

}  // namespace

std::string HeaderText(const Header& h) {
    return fmt::format("{} {}\nversion {}\nmode {}\nstarted {}\nstart {} {}\n", kMagic, h.format,
                       h.gameVersion, h.mode, h.started, h.resumed ? "resumed" : "new", RandomText(h.random));
}

std::string ActionLine(const Action& a) {
    switch (a.kind) {
        case Action::Kind::Pick:
            return fmt::format("{} pick {}\n", a.frame, a.slot);
        case Action::Kind::Back:
            return fmt::format("{} back {}\n", a.frame, a.slot);
        case Action::Kind::Drop:
            return fmt::format("{} drop {} {} {}\n", a.frame, a.slot, a.row, a.column);
        case Action::Kind::Revive:
            return fmt::format("{} revive {}\n", a.frame, a.revived ? "yes" : "no");
        case Action::Kind::Restart:
            return fmt::format("{} restart {}\n", a.frame, RandomText(a.random));
    }
    return {};
}

std::string EndingLine(const Ending& e) {
    return fmt::format("{} end {}\n", e.frame, e.score);
}

Recording Parse(std::string_view text) {
    Recording out;
    int lineNumber = 0;
    size_t at = 0;
    enum class Part { Magic, Version, Mode, Started, Start, Body } part = Part::Magic;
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
                part = Part::Version;
                break;
            case Part::Version:
                sound = key == "version" && (in >> out.header.gameVersion) && AtEnd(in);
                part = Part::Mode;
                break;
            case Part::Mode:
                sound = key == "mode" && (in >> out.header.mode) && AtEnd(in);
                part = Part::Started;
                break;
            case Part::Started:
                sound = key == "started" && line.size() > 8;
                if (sound) out.header.started = line.substr(8);
                part = Part::Start;
                break;
            case Part::Start: {
                std::string how;
                sound = key == "start" && (in >> how) && (how == "new" || how == "resumed") &&
                        ReadRandom(in, out.header.random) && AtEnd(in);
                out.header.resumed = how == "resumed";
                part = Part::Body;
                break;
            }
            case Part::Body:
                sound = !out.ending && ReadBodyLine(line, out);
                break;
        }
        if (!sound) {
            out.problem = fmt::format("line {}: not understood", lineNumber);
            break;
        }
    }
    if (out.problem.empty() && part != Part::Body) out.problem = "the header is incomplete";
    return out;
}

}  // namespace Tavrin::replay
