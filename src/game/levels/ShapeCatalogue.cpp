/*
 * Holds the one shared shape catalogue. It starts out as an empty implementation, so Get has an
 * object to return before any Install.
 */
#include "game/levels/ShapeCatalogue.h"

namespace Tavrin {

namespace {

class EmptyShapeCatalogue final : public IShapeCatalogue {
  public:
    std::vector<Entry> Entries() const override { return {}; }
    const ShapeBlockData* GetData(int) const override { return nullptr; }
    void RandomImages() override {}
};

std::shared_ptr<IShapeCatalogue>& InstalledCatalogue() {
    static std::shared_ptr<IShapeCatalogue> installed = std::make_shared<EmptyShapeCatalogue>();
    return installed;
}

bool& InstalledFlag() {
    static bool installed = false;
    return installed;
}

}  // namespace

// The reference doesn't keep the catalogue alive, so fetch it again after an Install.
IShapeCatalogue& ShapeCatalogue::Get() {
    return *InstalledCatalogue();
}

void ShapeCatalogue::Install(std::shared_ptr<IShapeCatalogue> catalogue) {
    // The flag is set first because the move below empties `catalogue`.
    InstalledFlag() = catalogue != nullptr;
    InstalledCatalogue() = catalogue ? std::move(catalogue) : std::make_shared<EmptyShapeCatalogue>();
}

bool ShapeCatalogue::IsInstalled() {
    return InstalledFlag();
}

}  // namespace Tavrin
