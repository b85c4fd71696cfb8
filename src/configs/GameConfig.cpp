#include "configs/GameConfig.h"

#include "engine/Log.h"

namespace Tavrin {

int GameConfig::GetReviveBlockPosition(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < ReviveBlocksId.size())
        return ReviveBlocksId[static_cast<std::size_t>(index)];
    return 0;
}

bool GameConfig::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return false;
    // The record codecs work on member-ordered JSON; a config is read once, so the round trip is cheap.
    const auto ordered = Orvane::Toolkits::JsonValue::parse(json.dump());
    const auto result = Orvane::Toolkits::FromJson(ordered, *this);
    if (!result.error.empty()) engine::Log::Warning("GameConfig: " + result.error);
    return result.parsed;
}

}  // namespace Tavrin
