#pragma once
#include <memory>
#include <vector>

#include "game/rules/Catalogue.h"

namespace Tavrin {

/// A catalogue entry of the shapes (identifier, template, joinScore), defined with the catalogue.
struct ShapeBlockData;

/// What the shape supply needs of the shape catalogue. The catalogue record implements it through a
/// small adapter that is installed before the game object is made.
class IShapeCatalogue {
  public:
    using Entry = rules::CatalogueEntry;

    virtual ~IShapeCatalogue() = default;
    /// Every entry, in catalogue order.
    virtual std::vector<Entry> Entries() const = 0;
    /// The first entry with this identifier, or null.
    virtual const ShapeBlockData* GetData(int id) const = 0;
    /// Deals the shape colours anew (every new game).
    virtual void RandomImages() = 0;
};

/// The installed catalogue; an empty one until something is installed (the game object installs the
/// shape catalogue record when nothing else was installed before it).
class ShapeCatalogue {
  public:
    static IShapeCatalogue& Get();
    /// Installs `catalogue` (null puts the empty one back).
    static void Install(std::shared_ptr<IShapeCatalogue> catalogue);
    /// Whether something other than the empty catalogue is installed.
    static bool IsInstalled();
};

}  // namespace Tavrin
