/*
 * Connects the board's components to the template system: RegisterBoardComponents pairs a type
 * name with a component class and, where there are fields to read, a loader. A loader receives the
 * component and its JSON fields, copies plain values into the public members, and resolves
 * references to nodes and other components through the template context. Ease curves and shape
 * rotations need more than a plain read, so two helpers parse them and log malformed values
 * instead of failing the load.
 */
#include "game/board/BoardComponents.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Ease.h"
#include "engine/Template.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockEffectManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BlockScoreManager.h"
#include "game/board/BubbleManager.h"
#include "game/board/FlyItems.h"
#include "game/board/ShapeInfo.h"

namespace Tavrin {

namespace {

using nlohmann::json;

// Leaves `out` as it was when the key yields no string or the name is no known curve, so the
// member's default survives a bad template. Only the unknown name is reported here.
void ReadEase(const json& fields, const char* key, engine::Ease& out) {
    std::string name;
    if (!engine::ReadField(fields, key, name)) return;
    if (auto ease = engine::EaseFromName(name))
        out = *ease;
    else
        engine::LogFieldError(key, "must name an ease curve");
}

// Answers false, with `out` untouched, only when the list is missing or is not an array. Otherwise
// the old contents are replaced and unusable entries are logged and dropped: three entries of
// which one is a number give two rotations and still answer true. An empty list empties `out`.
bool ReadRotateDatas(const json& fields, std::vector<ShapeRotateData>& out) {
    auto it = fields.find("rotateDatas");
    if (it == fields.end()) return false;
    if (!it->is_array()) {
        engine::LogFieldError("rotateDatas", "must be a list");
        return false;
    }
    out.clear();
    for (const auto& entry : *it) {
        if (!entry.is_object()) {
            engine::LogFieldError("rotateDatas", "holds an entry that is not an object");
            // Dropping an entry moves the later ones down an index, so positions in `out` can
            // differ from positions in the template.
            continue;
        }
        ShapeRotateData data;
        int type = 0;
        engine::ReadField(entry, "rotateType", type);
        data.rotateType = static_cast<ShapeRotateType>(type);
        // An entry without a childDatas list is still kept, as a rotation with no cells, and
        // nothing is logged for it.
        if (auto children = entry.find("childDatas"); children != entry.end() && children->is_array()) {
            for (const auto& c : *children) {
                if (!c.is_object()) {
                    engine::LogFieldError("childDatas", "holds an entry that is not an object");
                    continue;
                }
                ShapeChildData child;
                engine::ReadField(c, "rowID", child.rowID);
                engine::ReadField(c, "columnID", child.columnID);
                // The size is tested before the elements because indexing a const JSON array past
                // its end is undefined. [12, 34] sets x and y and leaves localZ at its default,
                // [12, 34, 5] also sets localZ to 5, and [12] ends in the error branch.
                if (auto pos = c.find("localPos"); pos != c.end() && pos->is_array() && pos->size() >= 2 &&
                                                   (*pos)[0].is_number() && (*pos)[1].is_number()) {
                    child.localPos = {(*pos)[0].get<float>(), (*pos)[1].get<float>()};
                    if (pos->size() >= 3 && (*pos)[2].is_number()) child.localZ = (*pos)[2].get<float>();
                } else if (pos != c.end()) {
                    // Reached only when localPos is present but malformed; one left out keeps the
                    // default silently. The child is added in either case, so a bad position does
                    // not cost the shape a cell.
                    engine::LogFieldError("localPos", "must be [x, y] or [x, y, z]");
                }
                data.childDatas.push_back(child);
            }
        }
        out.push_back(std::move(data));
    }
    return true;
}

// The answer of ReadRotateDatas is not needed: without a usable list the shape keeps the rotations
// it already had.
void LoadShapeInfo(ShapeInfo& s, const json& f) {
    engine::ReadField(f, "ShapeID", s.ShapeID);
    engine::ReadField(f, "blockImageIndex", s.blockImageIndex);
    ReadRotateDatas(f, s.rotateDatas);
}

void LoadBubbleManager(BubbleManager& b, const json& f, engine::TemplateContext& ctx) {
    ctx.Link(f, "imgBubbleTemplate", b.imgBubbleTemplate);
}

// Of the grid layout only the spacing is read; cell size, column count and blockSize do not come
// from these fields.
void LoadBoardManager(BlockBoardManager& b, const json& f, engine::TemplateContext& ctx) {
    ctx.Link(f, "boardContent", b.boardContent);
    engine::ReadField(f, "blockTemplate_8x8", b.blockTemplate_8x8);
    engine::ReadField(f, "blockTemplate_10x10", b.blockTemplate_10x10);
    engine::ReadField(f, "animDeltaTime", b.animDeltaTime);
    engine::ReadField(f, "spacing", b.gridLayoutGroup.spacing);
}

// References left unlinked are looked up by node name in BlockScoreManager::HandleAwake, which
// keeps those already set.
void LoadScoreManager(BlockScoreManager& s, const json& f, engine::TemplateContext& ctx) {
    ctx.Link(f, "objScore", s.objScore);
    ctx.Link(f, "goodObj", s.goodObj);
    ctx.Link(f, "coolObj", s.coolObj);
    ctx.Link(f, "excellentObj", s.excellentObj);
    ctx.Link(f, "textScore", s.textScore);
    ctx.Link(f, "scoreAnimator", s.scoreAnimator);
}

// Takes no template context because it has nothing to link; Register accepts loaders of both
// forms.
void LoadEffectManager(BlockEffectManager& e, const json& f) {
    engine::ReadField(f, "recoverDelayTime", e.recoverDelayTime);
}

void LoadFlyItems(FlyItems& fly, const json& f, engine::TemplateContext& ctx) {
    ctx.Link(f, "objItem", fly.objItem);
    engine::ReadField(f, "scaleTime", fly.scaleTime);
    ReadEase(f, "scaleEase", fly.scaleEase);
    engine::ReadField(f, "flyDelay", fly.flyDelay);
    engine::ReadField(f, "flyTime", fly.flyTime);
    ReadEase(f, "flyEase", fly.flyEase);
    engine::ReadField(f, "flyEffect", fly.flyEffect);
    engine::ReadField(f, "arriveEffect", fly.arriveEffect);
    engine::ReadField(f, "effectFlyTime", fly.effectFlyTime);
    ReadEase(f, "effectFlyEase", fly.effectFlyEase);
}

// Does not read shapeManager or startOnPlayScreenStart: the first is searched for among the
// children in HandleAwake when unset, the second stays false until code sets it.
void LoadGameManager(BlockGameManager& g, const json& f, engine::TemplateContext& ctx) {
    ctx.Link(f, "boardManager", g.boardManager);
    ctx.Link(f, "scoreManager", g.scoreManager);
    ctx.Link(f, "effectManager", g.effectManager);
    ctx.Link(f, "gameMainAnimator", g.gameMainAnimator);
    ctx.Link(f, "leafAnim", g.leafAnim);
    ctx.Link(f, "topUIObj", g.topUIObj);
    engine::ReadField(f, "selectedTime", g.selectedTime);
    ReadEase(f, "selectedEase", g.selectedEase);
    engine::ReadField(f, "dragYOffset", g.dragYOffset);
    engine::ReadField(f, "smoothTime", g.smoothTime);
    engine::ReadField(f, "dropTime", g.dropTime);
    ReadEase(f, "dropEase", g.dropEase);
    engine::ReadField(f, "backTime", g.backTime);
    ReadEase(f, "backEase", g.backEase);
    engine::ReadField(f, "failedAudioTime", g.failedAudioTime);
    engine::ReadField(f, "failedFadeTime", g.failedFadeTime);
    engine::ReadField(f, "reviveFadeTime", g.reviveFadeTime);
    ReadEase(f, "reviveFadeEase", g.reviveFadeEase);
    engine::ReadField(f, "breakDeltaTime", g.breakDeltaTime);
    engine::ReadField(f, "dailyWinJumpDelay", g.dailyWinJumpDelay);
    engine::ReadField(f, "scanLight_Enabled", g.scanLight_Enabled);
    engine::ReadField(f, "scanLight_IdleTimeMin", g.scanLight_IdleTimeMin);
    engine::ReadField(f, "scanLight_IdleTimeMax", g.scanLight_IdleTimeMax);
    engine::ReadField(f, "scanLight_ScanTime", g.scanLight_ScanTime);
    // Has to follow the read of the minimum, so that the first idle wait matches it: a template
    // giving scanLight_IdleTimeMin as 12 makes this 12 too, not the default 8.
    g.scanLight_IdleTime = g.scanLight_IdleTimeMin;
}

}  // namespace

// BlockGameManager::HandleAwake calls this each time a controller awakes, so the static flag turns
// repeat calls into no-ops and registers each name once. A template naming one of these components
// needs the call to have happened before it is built.
void RegisterBoardComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Register<Block>("Block");
    engine::ComponentRegistry::Register<ShapeInfo>("ShapeInfo", LoadShapeInfo);
    engine::ComponentRegistry::Register<BubbleManager>("BubbleManager", LoadBubbleManager);
    engine::ComponentRegistry::Register<BlockBoardManager>("BlockBoardManager", LoadBoardManager);
    engine::ComponentRegistry::Register<BlockScoreManager>("BlockScoreManager", LoadScoreManager);
    engine::ComponentRegistry::Register<BlockEffectManager>("BlockEffectManager", LoadEffectManager);
    engine::ComponentRegistry::Register<FlyItems>("FlyItems", LoadFlyItems);
    engine::ComponentRegistry::Register<BlockGameManager>("BlockGameManager", LoadGameManager);
}

}  // namespace Tavrin
