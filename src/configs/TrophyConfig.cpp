/*
 * Picks the trophy picture or skeleton data name for a month, from lists loaded out of JSON. The
 * year only decides which pair of lists is used.
 */
#include "configs/TrophyConfig.h"

#include "configs/ConfigJson.h"

namespace Tavrin {

namespace {

constexpr const char* kTrophyRecord = "TrophyConfig";

// Month 3 reads entry 2. If a 2024 list has just two entries, month 3 gives that list's own first
// entry, never one from the lists for other years.
std::string PickMonth(const std::vector<std::string>& list, int month) {
    if (month >= 1 && static_cast<size_t>(month) <= list.size()) return list[size_t(month - 1)];
    return list.empty() ? std::string() : list.front();
}

}  // namespace

std::string TrophyConfig::GetTrophy(int year, int month) const {
    return PickMonth(year == 2024 ? Sprites2 : Sprites, month);
}

std::string TrophyConfig::GetTrophySkeletonData(int year, int month) const {
    return PickMonth(year == 2024 ? SkeletonDatas2 : SkeletonDatas, month);
}

bool TrophyConfig::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    ConfigJson::Read(j, kTrophyRecord, "Sprites", Sprites);
    ConfigJson::Read(j, kTrophyRecord, "Sprites2", Sprites2);
    ConfigJson::Read(j, kTrophyRecord, "SkeletonDatas", SkeletonDatas);
    ConfigJson::Read(j, kTrophyRecord, "SkeletonDatas2", SkeletonDatas2);
    ConfigJson::Read(j, kTrophyRecord, "Folder", Folder);
    return true;
}

}  // namespace Tavrin
