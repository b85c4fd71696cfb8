/*
 * Scans the text once with a stack of open colours and a buffer of plain characters. Each accepted
 * tag flushes the buffer as a run in the innermost colour before the stack changes, so adjoining
 * text keeps its own colour.
 */
#include "platform/sdl/RichText.h"

namespace sdl {

namespace {
constexpr size_t kMaxDepth = 8;
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<engine::Color> colours;
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run{pending, std::nullopt};
        if (!colours.empty()) run.color = colours.back();
        runs.push_back(std::move(run));
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        // With no colour open, a closing tag fails this test and is kept as text.
        if (text.substr(i, kClose.size()) == kClose && !colours.empty()) {
            flush();
            colours.pop_back();
            i += kClose.size();
            continue;
        }
        if (text.substr(i, kOpen.size()) == kOpen && colours.size() < kMaxDepth) {
            const size_t end = text.find('>', i);
            engine::Color colour;
            if (end != std::string_view::npos) {
                const std::string value(text.substr(i + kOpen.size(), end - i - kOpen.size()));
                const bool hex = (value.size() == 7 || value.size() == 9) && value[0] == '#';
                if (hex && engine::Color::FromHex(value.c_str(), colour)) {
                    flush();
                    colours.push_back(colour);
                    i = end + 1;
                    continue;
                }
            }
        }
        // A rejected tag gives up just its first character here, so the scan can still find a
        // valid tag further on.
        pending += text[i];
        ++i;
    }
    flush();
    return runs;
}

}  // namespace sdl
