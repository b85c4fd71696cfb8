#pragma once
#include <vector>

#include "game/rules/Shape.h"

namespace Tavrin::rules {

/// What the shape supply reads of a catalogue entry.
struct CatalogueEntry {
    int blockID = 0;
    /// Classic play offers the shape once the score has reached this; negative: never at random.
    int joinScore = 0;
};

/// A catalogue shape on plain data: its entry and its orientations, indexed by `ShapeRotateType` (Up
/// first; a shape that does not turn has only that one).
struct CatalogueShape {
    CatalogueEntry entry;
    std::vector<Shape> orientations;
};

/// The shape catalogue on plain data, in catalogue order.
class Catalogue {
  public:
    Catalogue() = default;
    explicit Catalogue(std::vector<CatalogueShape> shapes);

    const std::vector<CatalogueShape>& Shapes() const { return shapes_; }
    /// The first shape with this identifier, or null.
    const CatalogueShape* Find(int id) const;
    /// Every entry, in catalogue order.
    std::vector<CatalogueEntry> Entries() const;

  private:
    std::vector<CatalogueShape> shapes_;
    /// Position in shapes_ by identifier (−1: none), for the identifiers 0 … size − 1.
    std::vector<int> byId_;
};

}  // namespace Tavrin::rules
