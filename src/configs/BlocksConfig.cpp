/*
 * Fills the block catalogue from JSON and answers lookups by identifier with a linear search over
 * two separate lists. Loading is lenient: an entry without a usable Id is dropped with a warning,
 * while other missing or malformed fields keep their defaults. The colour and effect lookups build
 * on GetBlockData and put a neutral value in place of null.
 */
#include "configs/BlocksConfig.h"

#include <fmt/format.h>

#include "configs/ConfigJson.h"

namespace Tavrin {

namespace {
constexpr const char* kBlocksRecord = "BlocksConfig";
}

// The pointer leads into the vector itself, so it holds only while blockCfgs is left unchanged.
// Null means that no entry has this identifier.
const BlockCfg* BlocksConfig::GetBlockData(int id) const {
    for (const auto& b : blockCfgs)
        if (b.Id == id) return &b;
    return nullptr;
}

const BlockItem* BlocksConfig::GetBlockItem(int id) const {
    for (const auto& b : blockItems)
        if (b.Id == id) return &b;
    return nullptr;
}

engine::Color BlocksConfig::GetNumColor(int id) const {
    const BlockCfg* b = GetBlockData(id);
    return b ? b->NumColor : engine::Color::White();
}

std::string BlocksConfig::GetClearEffect(int id) const {
    const BlockCfg* b = GetBlockData(id);
    return b ? b->clearEffect : std::string();
}

// Entries are appended to whatever the lists already hold, so this expects a freshly made record.
bool BlocksConfig::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    using ConfigJson::Read;
    if (const auto* list = ConfigJson::Array(j, kBlocksRecord, "blockCfgs")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            BlockCfg b;
            // The object test comes first; an Id of the wrong kind is logged by Read and then
            // again here with its index.
            if (!e.is_object() || !Read(e, kBlocksRecord, "Id", b.Id)) {
                ConfigJson::Warn(kBlocksRecord, fmt::format("blockCfgs entry {} has no Id, skipped", i));
                continue;
            }
            // Results are ignored on purpose: these fields are optional, and a failed read leaves
            // the member's default in place.
            Read(e, kBlocksRecord, "Image", b.Image);
            Read(e, kBlocksRecord, "NumColor", b.NumColor);
            Read(e, kBlocksRecord, "clearEffect", b.clearEffect);
            blockCfgs.push_back(std::move(b));
        }
    }
    if (const auto* list = ConfigJson::Array(j, kBlocksRecord, "blockItems")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            BlockItem b;
            if (!e.is_object() || !Read(e, kBlocksRecord, "Id", b.Id)) {
                ConfigJson::Warn(kBlocksRecord, fmt::format("blockItems entry {} has no Id, skipped", i));
                continue;
            }
            Read(e, kBlocksRecord, "Image", b.Image);
            Read(e, kBlocksRecord, "ItemImage", b.ItemImage);
            blockItems.push_back(std::move(b));
        }
    }
    // A missing folder does not fail the load; only a root that is not an object does.
    Read(j, kBlocksRecord, "itemsFolder", itemsFolder);
    return true;
}

}  // namespace Tavrin
