/*
 * Turns a journey row's target columns into a TbJourneyTarget, cutting the items text at each bar
 * and every piece at its equals sign.
 */
#include "csvdata/TbJourney.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace CsvData {

std::optional<std::vector<TbJourneyTarget::Item>> TbJourneyTarget::ParseItems(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<Item> items;
    for (;;) {
        const size_t bar = text.find('|');
        const std::string_view piece = text.substr(0, bar);
        const size_t equals = piece.find('=');
        // "5=3" gives item 5 with count 3; "5" and "5=3=1" are passed over without a log line.
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos) {
            Item item;
            if (ParseInt32(piece.substr(0, equals), item.itemId) &&
                ParseInt32(piece.substr(equals + 1), item.needCount)) {
                items.push_back(item);
            } else {
                engine::Log::Warning(fmt::format("TargetItems Error. Val:{}", piece));
            }
        }
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    // A text whose pieces were all dropped gives an empty list, which callers can tell from
    // nullopt.
    return items;
}

TbJourneyTarget TbJourney::GetGameTarget() const {
    TbJourneyTarget target;
    target.type = TargetType;
    target.score = TargetScore;
    target.items = TbJourneyTarget::ParseItems(TargetItems);
    return target;
}

}  // namespace CsvData
