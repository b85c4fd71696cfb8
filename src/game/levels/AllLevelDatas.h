#pragma once
#include <map>
#include <string_view>

#include "game/levels/LevelData.h"

namespace Tavrin {

/// The level table: every authored level by its identifier. Loaded once when the game object is made;
/// the daily table and the journey look their levels up here.
class AllLevelDatas {
  public:
    static inline std::map<int, LevelData> allLevels;

    /// Loads the text resource "AllLevels" (one level per line, enciphered when `encrypt`).
    static void Load(bool encrypt);
    /// Adds the levels of `text` to the table. Lines are separated by line feeds and counted from 1;
    /// empty lines are skipped. A line that yields no level is logged ("Level Data Error. Line:{0}
    /// Str:{1}") and skipped; a later line with the same identifier replaces an earlier one.
    static void LoadFromText(std::string_view text, bool encrypt);

    /// The level with this identifier, or null.
    static const LevelData* FindLevel(int levelId);
    /// Empties the table (a new run in the same process, tests).
    static void Clear() { allLevels.clear(); }
};

}  // namespace Tavrin
