/*
 * Turns a text table of levels into the shared map allLevels. Load fetches the resource and hands
 * it to LoadFromText, which cuts it into lines, deciphers each when asked, and parses it into a
 * LevelData stored under its LevelID. FindLevel then reads that map, and its pointers last only
 * while their entry stays there.
 */
#include "game/levels/AllLevelDatas.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "orvane/localdata/SimpleEncrypt.h"

namespace Tavrin {

void AllLevelDatas::Load(bool encrypt) {
    const auto text = engine::Resources::LoadText("AllLevels");
    if (!text) {
        engine::Log::Warning("Level table AllLevels not found");
        return;
    }
    LoadFromText(*text, encrypt);
}

void AllLevelDatas::LoadFromText(std::string_view text, bool encrypt) {
    std::size_t start = 0;
    // The index advances on skipped lines too, so a logged number matches the line in the source
    // text.
    for (int index = 0; start <= text.size(); ++index) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A table saved with Windows line ends must still read.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        const std::string plain =
            encrypt ? Orvane::Toolkits::SimpleEncrypt::DecryptStr(line) : std::string(line);
        auto level = LevelData::Parse(plain);
        if (!level) {
            engine::Log::Warning(fmt::format("Level Data Error. Line:{0} Str:{1}", index + 1, plain));
            continue;
        }
        // The identifier is copied out first because the level is moved from in the next call.
        const int id = level->LevelID;
        allLevels.insert_or_assign(id, std::move(*level));
    }
}

const LevelData* AllLevelDatas::FindLevel(int levelId) {
    const auto it = allLevels.find(levelId);
    return it == allLevels.end() ? nullptr : &it->second;
}

}  // namespace Tavrin
