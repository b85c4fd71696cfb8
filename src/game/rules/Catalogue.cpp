/*
 * Holds the shapes in their given order and finds them by identifier, through a position table for
 * small identifiers and a walk for the others.
 */
#include "game/rules/Catalogue.h"

namespace Tavrin::rules {

namespace {
// Identifiers beyond this are looked up by walking the list; authored catalogues stay far below it.
constexpr int kIndexedIds = 1024;
}  // namespace

Catalogue::Catalogue(std::vector<CatalogueShape> shapes) : shapes_(std::move(shapes)) {
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const int id = shapes_[i].entry.blockID;
        if (id < 0 || id >= kIndexedIds) continue;
        if (static_cast<size_t>(id) >= byId_.size()) byId_.resize(static_cast<size_t>(id) + 1, -1);
        // Only the first shape with an identifier is entered, which matches what the walk in Find
        // returns for duplicates.
        if (byId_[static_cast<size_t>(id)] < 0) byId_[static_cast<size_t>(id)] = static_cast<int>(i);
    }
}

const CatalogueShape* Catalogue::Find(int id) const {
    if (id >= 0 && static_cast<size_t>(id) < byId_.size()) {
        const int at = byId_[static_cast<size_t>(id)];
        return at < 0 ? nullptr : &shapes_[static_cast<size_t>(at)];
    }
    // An identifier below 1024 but past the table's end was never entered, so the walk is left to
    // negative ones and those from 1024 up.
    if (id >= 0 && id < kIndexedIds) return nullptr;
    for (const CatalogueShape& shape : shapes_)
        if (shape.entry.blockID == id) return &shape;
    return nullptr;
}

std::vector<CatalogueEntry> Catalogue::Entries() const {
    std::vector<CatalogueEntry> entries;
    entries.reserve(shapes_.size());
    for (const CatalogueShape& shape : shapes_) entries.push_back(shape.entry);
    return entries;
}

}  // namespace Tavrin::rules
