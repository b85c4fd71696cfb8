#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"
#include "game/board/ShapeBlockData.h"
#include "game/rules/Catalogue.h"

namespace Tavrin {

/// The shape catalogue and the shapes' colour pictures (sprite names). The first entry is the one-cell
/// shape: the one-block prop and the revive supply rely on it.
class ShapesConfig : public ScriptableSingleton<ShapesConfig> {
  public:
    /// Scale of a shape resting in its slot, and the share of a board cell a dragged shape cell covers.
    static constexpr float ShapeNormalScale = 0.9f;
    /// Edge of one shape cell in layout units at scale 1.
    static constexpr float ShapeBlockSize = 56.0f;

    std::vector<ShapeBlockData> Shapes;
    std::vector<std::string> Images;

    /// The first entry with that identifier, or null.
    const ShapeBlockData* GetData(int id) const;
    /// Deals colours: a shuffled deck of all pictures, one per entry in catalogue order, reshuffled
    /// whenever it runs out. Every later copy of an entry's template shows its colour.
    void RandomImages();
    /// The colour dealt to each entry, in catalogue order (a recorded game keeps them).
    std::vector<int> ImageIndices() const;
    /// Deals these colours again; an index without a picture leaves its entry as it is.
    void SetImageIndices(const std::vector<int>& indices);
    /// The revive shape of slot `index`: the entry at the catalogue position GameConfig names for it.
    /// A position outside the catalogue (bad authored data) is logged and gives the first entry.
    const ShapeBlockData* GetReviveBlock(int index) const;
    /// The drag scale of a shape on a board with cells of `blockSize` layout units.
    static float DragScale(int blockSize) { return float(blockSize) / ShapeBlockSize * ShapeNormalScale; }

    /// Reads the entries and builds each template; false when the record is not an object.
    bool FromJson(const nlohmann::json& j);

    /// The catalogue on plain data: every entry with its orientations (Up as the template is built,
    /// then the template's orientation entries by rotate type). An entry without a template has none.
    rules::Catalogue RulesCatalogue() const;

    /// Makes this catalogue the one the shape supply of the level system draws from.
    static void InstallAsShapeCatalogue();
};

}  // namespace Tavrin
