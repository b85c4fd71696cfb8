/*
 * Reads a level's item goals from text and counts progress towards them. The constructor splits
 * the text into pieces and numbers; OnClearItem then raises one item's count at a time and reports
 * when the whole set is complete. Restart zeroes the counts but keeps the goals.
 */
#include "game/levels/GameTarget.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/Log.h"

namespace Tavrin {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The rest is added even when empty, so "5=10|" gives "5=10" and "". The constructor
            // skips the empty piece without a warning, as it has no "=".
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" is refused, as are an empty text and a number too
    // large for int.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

GameTarget::GameTarget(TargetType targetType, int targetScore, std::string_view itemsText)
    : type(targetType), score(targetScore) {
    if (itemsText.empty()) return;
    // Created before parsing, so a text with only bad pieces leaves an empty list and not none.
    items.emplace();
    for (std::string_view piece : Split(itemsText, '|')) {
        const auto parts = Split(piece, '=');
        if (parts.size() != 2) continue;
        const auto id = ParseInt(parts[0]);
        const auto need = ParseInt(parts[1]);
        if (!id || !need) {
            // Authored data; a bad number must not take the level down with it.
            engine::Log::Warning("Target item error: " + std::string(piece));
            continue;
        }
        items->push_back(TargetItem{*id, *need, 0});
    }
}

void GameTarget::Restart() {
    if (!items) return;
    for (TargetItem& item : *items) item.nowCount = 0;
}

bool GameTarget::OnClearItem(int itemId, bool& allFinish) {
    allFinish = false;
    if (!items) return false;
    const auto it =
        std::find_if(items->begin(), items->end(), [&](const TargetItem& i) { return i.itemId == itemId; });
    if (it == items->end()) return false;
    if (it->nowCount >= it->needCount) return false;
    it->nowCount += 1;
    if (it->nowCount < it->needCount) return true;
    // Checked only when an item has just reached its need: going from 2 to 3 of 3 gets here, going
    // from 1 to 2 does not.
    allFinish = std::all_of(items->begin(), items->end(), [](const TargetItem& i) { return i.Done(); });
    return true;
}

}  // namespace Tavrin
