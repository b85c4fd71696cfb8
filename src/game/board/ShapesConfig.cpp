/*
 * Loads the shape catalogue from JSON, gives the shapes their colours and hands the catalogue on
 * in two forms: a live adapter for the levels and a separate copy for the rules. Each entry pairs
 * an identifier and score with a template node, which is cloned whenever a shape is dealt. The
 * order of Shapes matters, as saved colour indices and revive positions refer to places in it. An
 * entry whose template can't be built therefore stays in the list, and the methods here allow for
 * its missing ShapeInfo.
 */
#include "game/board/ShapesConfig.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/Extentions.h"
#include "configs/ConfigJson.h"
#include "configs/GameConfig.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/board/BoardComponents.h"
#include "game/board/ShapeInfo.h"
#include "game/levels/ShapeCatalogue.h"

namespace Tavrin {

namespace {

constexpr const char* kRecord = "ShapesConfig";

// Holds no data and asks the instance on each call, so recolouring shows through without
// installing it again. Pointers from GetData lead into Shapes and last only until that vector
// grows.
class ShapesConfigCatalogue : public IShapeCatalogue {
  public:
    std::vector<Entry> Entries() const override {
        std::vector<Entry> out;
        for (const auto& s : ShapesConfig::Instance().Shapes) out.push_back({s.blockID, s.joinScore});
        return out;
    }
    const ShapeBlockData* GetData(int id) const override { return ShapesConfig::Instance().GetData(id); }
    void RandomImages() override { ShapesConfig::Instance().RandomImages(); }
};

}  // namespace

ShapeInfo* ShapeBlockData::Info() const {
    return shapeBlock ? shapeBlock->GetComponent<ShapeInfo>() : nullptr;
}

// The clone belongs to the parent's tree; the returned pointer doesn't own it. Null means there is
// no template, or the clone was not added or has no ShapeInfo.
ShapeInfo* ShapeBlockData::Instantiate(engine::Node& parent, int index) const {
    if (!shapeBlock) {
        engine::Log::Warning(fmt::format("[ShapesConfig] shape {} has no template", blockID));
        return nullptr;
    }
    engine::Node* made = parent.AddChild(shapeBlock->Clone(), index);
    return made ? made->GetComponent<ShapeInfo>() : nullptr;
}

// If two entries share a blockID, the first one wins.
const ShapeBlockData* ShapesConfig::GetData(int id) const {
    for (const auto& s : Shapes)
        if (s.blockID == id) return &s;
    return nullptr;
}

// Deals from a shuffled deck that is refilled only when empty, so colours spread evenly. With 3
// pictures and 7 shapes, two colours are used twice and one three times. An entry without a
// template still uses up a card.
void ShapesConfig::RandomImages() {
    if (Images.empty()) return;
    std::vector<int> deck;
    for (auto& entry : Shapes) {
        if (deck.empty()) {
            for (int i = 0; i < static_cast<int>(Images.size()); ++i) deck.push_back(i);
            Extentions::Shuffle(deck);
        }
        const int index = deck.front();
        deck.erase(deck.begin());
        if (ShapeInfo* info = entry.Info()) {
            info->SetImage(Images[size_t(index)]);
            info->blockImageIndex = index;
        }
    }
}

// Entries without a ShapeInfo give 0 instead of being left out, so that place i still means shape
// i in SetImageIndices.
std::vector<int> ShapesConfig::ImageIndices() const {
    std::vector<int> indices;
    for (const auto& entry : Shapes) {
        const ShapeInfo* info = entry.Info();
        indices.push_back(info ? info->blockImageIndex : 0);
    }
    return indices;
}

void ShapesConfig::SetImageIndices(const std::vector<int>& indices) {
    for (size_t i = 0; i < Shapes.size() && i < indices.size(); ++i) {
        ShapeInfo* info = Shapes[i].Info();
        // A bad index leaves the shape's present colour alone. The negative test has to come
        // before the cast, which would turn -1 into a huge number.
        if (!info || indices[i] < 0 || size_t(indices[i]) >= Images.size()) continue;
        info->SetImage(Images[size_t(indices[i])]);
        info->blockImageIndex = indices[i];
    }
}

const ShapeBlockData* ShapesConfig::GetReviveBlock(int index) const {
    if (Shapes.empty()) return nullptr;
    // The result is a place in Shapes, not a blockID. One outside the list falls back to the first
    // shape, so null is returned only for an empty catalogue.
    const int position = GameConfig::Instance().GetReviveBlockPosition(index);
    if (position >= 0 && static_cast<size_t>(position) < Shapes.size()) return &Shapes[size_t(position)];
    ConfigJson::Warn(kRecord, fmt::format("revive position {} is not in the catalogue", position));
    return &Shapes.front();
}

// False is returned only when the record is not an object; a missing Shapes list or a bad entry
// still counts as loaded. Entries are appended in file order.
bool ShapesConfig::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    RegisterBoardComponents();
    ConfigJson::Read(j, kRecord, "Images", Images);
    const auto* list = ConfigJson::Array(j, kRecord, "Shapes");
    if (!list) return true;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        ShapeBlockData data;
        if (!e.is_object() || !ConfigJson::Read(e, kRecord, "blockID", data.blockID)) {
            ConfigJson::Warn(kRecord, fmt::format("Shapes entry {} has no blockID, skipped", i));
            continue;
        }
        ConfigJson::Read(e, kRecord, "shapeBlock", data.shapeBlockName);
        ConfigJson::Read(e, kRecord, "joinScore", data.joinScore);
        if (!data.shapeBlockName.empty()) data.shapeBlock = engine::Template::Build(data.shapeBlockName);
        if (data.shapeBlock) {
            ShapeInfo* info = data.shapeBlock->GetComponent<ShapeInfo>();
            if (!info) {
                ConfigJson::Warn(kRecord, fmt::format("template '{}' has no ShapeInfo", data.shapeBlockName));
                info = data.shapeBlock->AddComponent<ShapeInfo>();
                info->ShapeID = data.blockID;
            } else if (info->ShapeID != data.blockID) {
                // Only reported: the template keeps its own ShapeID, while GetData goes on finding
                // the entry by blockID.
                ConfigJson::Warn(kRecord, fmt::format("template '{}' carries ShapeID {} for shape {}",
                                                      data.shapeBlockName, info->ShapeID, data.blockID));
            }
            // Built here without relying on Awake, because RulesCatalogue takes the first
            // orientation from the template's cell list.
            info->CreateBlockList();
        } else {
            ConfigJson::Warn(kRecord, fmt::format("shape {} has no usable template '{}'", data.blockID,
                                                  data.shapeBlockName));
        }
        Shapes.push_back(std::move(data));
    }
    return true;
}

// Place n in orientations stands for rotate type n, and there are as many as HandleRotate cycles
// through. Place 0 comes from the current cell list, the others from rotateDatas. A shape without
// a ShapeInfo is still listed, with no orientations.
rules::Catalogue ShapesConfig::RulesCatalogue() const {
    std::vector<rules::CatalogueShape> shapes;
    for (const ShapeBlockData& data : Shapes) {
        rules::CatalogueShape shape{{data.blockID, data.joinScore}, {}};
        if (const ShapeInfo* info = data.Info()) {
            shape.orientations.emplace_back(info->Footprint());
            // A turn to a rotate type without an entry keeps the layout it had.
            for (int type = 1; type < static_cast<int>(info->rotateDatas.size()); ++type) {
                const auto entry = std::find_if(
                    info->rotateDatas.begin(), info->rotateDatas.end(),
                    [type](const ShapeRotateData& r) { return static_cast<int>(r.rotateType) == type; });
                if (entry == info->rotateDatas.end()) {
                    // With entries for Up and Left only, the size is 2 and type 1 has no entry, so
                    // place 1 repeats place 0.
                    shape.orientations.push_back(shape.orientations.back());
                    continue;
                }
                ShapeFootprint footprint;
                for (const ShapeChildData& child : entry->childDatas)
                    footprint.cells.push_back({child.rowID, child.columnID});
                shape.orientations.emplace_back(footprint);
            }
        }
        shapes.push_back(std::move(shape));
    }
    return rules::Catalogue(std::move(shapes));
}

void ShapesConfig::InstallAsShapeCatalogue() {
    ShapeCatalogue::Install(std::make_shared<ShapesConfigCatalogue>());
}

}  // namespace Tavrin
