#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"
#include "engine/Math.h"

namespace Tavrin {

/// A colour block (identifiers 1 … 10). Pictures and effects are names the platform draws: `Image` a
/// sprite, `clearEffect` an effect template ("" for none).
struct BlockCfg {
    int Id = 0;
    std::string Image;
    /// Colour of the line points shown for a drop of this colour.
    engine::Color NumColor = engine::Color::White();
    std::string clearEffect;
};

/// An item block (identifiers 11 and above): a block picture with an item icon over it.
struct BlockItem {
    int Id = 0;
    std::string Image;
    std::string ItemImage;
};

/// The block catalogue: what a cell shows for each content identifier. Lookups return the first entry
/// with the identifier, in list order.
class BlocksConfig : public ScriptableSingleton<BlocksConfig> {
  public:
    std::vector<BlockCfg> blockCfgs;
    std::vector<BlockItem> blockItems;
    /// Where the authoring tool found the item pictures; nothing reads it.
    std::string itemsFolder;

    const BlockCfg* GetBlockData(int id) const;
    const BlockItem* GetBlockItem(int id) const;
    /// White for an identifier without an entry.
    engine::Color GetNumColor(int id) const;
    /// "" for an identifier without an entry.
    std::string GetClearEffect(int id) const;

    /// Malformed entries are logged and skipped; false when the record is not an object.
    bool FromJson(const nlohmann::json& j);
};

}  // namespace Tavrin
