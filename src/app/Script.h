#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Tavrin {

/// One command of an automation script. Coordinates are canvas units (engine/Units.h: 1080 × 1920,
/// origin at the centre, y up); see docs/automation.md.
struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Press,
        Drop,
        DropAny,
        Watch,
        Screenshot,
        Dump,
        Now,
        Scene,
        Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::vector<double> numbers;
    /// Node path, file name or date-time text.
    std::string text;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    /// "line N: message" for the first bad line; empty when the script is sound.
    std::string error;
};

/// Reads a script: one command a line, blank lines and "#" comments ignored.
ScriptParseResult ParseScript(const std::string& text);

}  // namespace Tavrin
