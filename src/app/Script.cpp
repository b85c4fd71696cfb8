/*
 * Turns the text of an automation script into a list of checked commands. ParseScript goes line by
 * line: it cuts comments, splits off the first word, looks it up in the Commands table and reads
 * the rest as text or numbers as the table row says, then CheckRanges judges the values. The first
 * bad line ends the parse with an error and no commands, so a faulty script is refused before its
 * first command runs. ScriptRunner relies on these checks and indexes the numbers without testing
 * the count again.
 */
#include "app/Script.h"

#include <cmath>
#include <map>
#include <sstream>

#include "engine/DateTime.h"

namespace Tavrin {

namespace {

// One row of the command table. The rows fill it by position, so the order of the fields matters.
// The count in numbers is not looked at when text is true.
struct Shape {
    ScriptCommand::Kind kind;
    size_t numbers;     // how many numbers follow
    bool text = false;  // a text argument (the rest of the line) follows or replaces them
    bool textOptional = false;
    const char* usage;
};

const std::map<std::string, Shape>& Commands() {
    using K = ScriptCommand::Kind;
    static const std::map<std::string, Shape> commands = {
        {"wait", {K::Wait, 1, false, false, "wait SECONDS"}},
        {"frames", {K::Frames, 1, false, false, "frames N"}},
        {"tap", {K::Tap, 2, false, false, "tap X Y"}},
        {"down", {K::Down, 2, false, false, "down X Y"}},
        {"move", {K::Move, 2, false, false, "move X Y"}},
        {"up", {K::Up, 0, false, false, "up"}},
        {"drag", {K::Drag, 5, false, false, "drag X1 Y1 X2 Y2 SECONDS"}},
        {"press", {K::Press, 0, true, false, "press NODE-PATH"}},
        {"drop", {K::Drop, 3, false, false, "drop SLOT ROW COL"}},
        {"drop-any", {K::DropAny, 0, false, false, "drop-any"}},
        {"watch", {K::Watch, 0, true, false, "watch NODE-PATH"}},
        {"screenshot", {K::Screenshot, 0, true, false, "screenshot FILE"}},
        {"dump", {K::Dump, 0, true, true, "dump [FILE]"}},
        {"now", {K::Now, 0, true, false, "now \"YYYY-MM-DD HH:MM:SS\""}},
        {"scene", {K::Scene, 0, true, false, "scene NAME"}},
        {"quit", {K::Quit, 0, false, false, "quit"}},
    };
    return commands;
}

// stod accepts a number with a tail, so the used length is compared as well: "12px" uses 2 of 4
// characters and is refused. Infinity and NaN fail isfinite, and whatever stod throws becomes
// false.
bool ReadNumber(const std::string& word, double& out) {
    try {
        size_t used = 0;
        out = std::stod(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Cuts \r too, since getline leaves it at the end of each line of a file with Windows line ends.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Takes off one outer pair of quotes; a quote on one side only stays in the text.
std::string Unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// Answers the problem, or an empty string when there is none. The count of numbers must have been
// checked before, as a drag reads numbers[4] here.
std::string CheckRanges(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    auto whole = [](double v) { return v == std::floor(v); };
    switch (c.kind) {
        case K::Wait:
            if (c.numbers[0] < 0) return "wait needs a time of 0 seconds or more";
            break;
        case K::Drag:
            if (c.numbers[4] < 0) return "drag needs a time of 0 seconds or more";
            break;
        case K::Frames:
            if (c.numbers[0] < 0 || !whole(c.numbers[0])) return "frames needs a whole number of 0 or more";
            break;
        case K::Drop:
            for (double v : c.numbers)
                if (v < 0 || !whole(v)) return "drop needs whole numbers of 0 or more";
            break;
        // ScriptRunner dereferences the parsed time without a test, so a bad one has to stop here.
        case K::Now:
            if (!engine::DateTime::Parse(c.text)) return "now needs a time like \"2026-12-24 08:00:00\"";
            break;
        default:
            break;
    }
    return "";
}

}  // namespace

ScriptParseResult ParseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        std::string line = raw;
        // A # cuts the line wherever it stands, inside quotes too, so a path or file name cannot
        // hold one.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        line = Trim(line);
        if (line.empty()) continue;
        const size_t space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
        auto fail = [&](const std::string& message) {
            result.error = "line " + std::to_string(lineNumber) + ": " + message;
            result.commands.clear();
            return result;
        };
        auto it = Commands().find(word);
        if (it == Commands().end()) return fail("unknown command '" + word + "'");
        const Shape& shape = it->second;
        ScriptCommand command;
        command.kind = shape.kind;
        command.line = lineNumber;
        if (shape.text) {
            if (rest.empty() && !shape.textOptional) return fail("expected: " + std::string(shape.usage));
            command.text = Unquote(rest);
        } else {
            std::istringstream words(rest);
            std::string w;
            while (words >> w) {
                double v = 0;
                if (!ReadNumber(w, v)) return fail("'" + w + "' is not a number; expected: " + shape.usage);
                command.numbers.push_back(v);
            }
            // "tap 10" gives one number where its row asks for two, and is refused with the usage
            // text.
            if (command.numbers.size() != shape.numbers) return fail("expected: " + std::string(shape.usage));
        }
        if (auto problem = CheckRanges(command); !problem.empty()) return fail(problem);
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace Tavrin
