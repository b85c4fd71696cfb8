/*
 * Carries one board square through its life: it draws a block, item or obstacle on the cell's
 * layers, lays previews over it, and removes it by a line break or a reset. Filling runs from
 * SetBlockId through SetBlockImage. An animated removal runs through BreakByLine, which starts the
 * fade, drops the block's identity at once and leaves EmptyCell to the end of the fade. Tweens are
 * stopped per layer node, so a layer's old fade has to be stopped before it gets a new look.
 */
#include "game/board/Block.h"

#include <fmt/format.h>

#include "configs/BlocksConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/Log.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/BubbleManager.h"
#include "game/board/ThemeType.h"
#include "game/core/GameGloble.h"

namespace Tavrin {

namespace {

constexpr engine::Color kOpaque = engine::Color::White();
constexpr engine::Color kHalf{1.0f, 1.0f, 1.0f, 0.5f};

engine::Image* LayerImage(engine::Node* cell, const char* name) {
    engine::Node* child = cell ? cell->FindDeep(name) : nullptr;
    return child ? child->GetComponent<engine::Image>() : nullptr;
}

void SetShown(engine::Image* image, bool shown) {
    if (image && image->GetNode()) image->GetNode()->SetActive(shown);
}

}  // namespace

// The flag is set before the search, so a layer missing now is not looked for again: the first
// call must come once the node and its layers exist. Const readers such as iceSize may start the
// search, hence the cast.
void Block::FindLayers() const {
    if (layersFound_) return;
    layersFound_ = true;
    auto* self = const_cast<Block*>(this);
    engine::Node* node = GetNode();
    if (!node) return;
    if (!boardImage) self->boardImage = LayerImage(node, "boardImage");
    if (!blockImage) self->blockImage = LayerImage(node, "blockImage");
    if (!itemImage) self->itemImage = LayerImage(node, "itemImage");
    if (!iceImage) self->iceImage = LayerImage(node, "iceImage");
    if (!overImage) self->overImage = LayerImage(node, "overImage");
    if (!guideImage) self->guideImage = LayerImage(node, "guideImage");
    if (!objScanLight)
        if (engine::Node* light = node->FindDeep("objScanLight")) self->objScanLight = light->Ref();
}

void Block::Awake() {
    FindLayers();
}

// The clear fade's callback and the guide timer both hold a plain pointer to this block, so they
// are stopped before it goes.
void Block::OnDestroy() {
    FindLayers();
    StopFades(blockImage.Get());
    StopFades(overImage.Get());
    guideLoop_.Cancel();
}

// Works by node, so it also ends the clear fade when given the block layer.
void Block::StopFades(engine::Image* image) const {
    engine::World* world = GetWorld();
    if (world && image && image->GetNode()) world->Tweens().KillTweens(*image->GetNode());
}

// Zero when the cell has no ice layer. bubbleSize scales this value, so an ice layer 80 wide gives
// a bubble 96 wide.
engine::Vec2 Block::iceSize() const {
    FindLayers();
    return iceImage ? iceImage->GetNode()->Size() : engine::Vec2{};
}

engine::Vec2 Block::itemSize() const {
    FindLayers();
    return itemImage ? itemImage->GetNode()->Size() : engine::Vec2{};
}

const std::string& Block::ShownSprite() const {
    FindLayers();
    static const std::string none;
    return blockImage ? blockImage->sprite : none;
}

// Identifiers above 10 take the item path: 11 is looked up as an item, 10 as a colour. An item
// fills two layers, the block layer through SetBlockImage and the item layer here.
void Block::SetBlockId(int id) {
    FindLayers();
    const BlocksConfig& blocks = BlocksConfig::Instance();
    if (id > kMaxColorBlockId) {
        if (const BlockItem* item = blocks.GetBlockItem(id)) {
            SetBlockImage(item->Image, id);
            if (itemImage) {
                SetShown(itemImage.Get(), true);
                StopFades(itemImage.Get());
                itemImage->sprite = item->ItemImage;
                itemImage->color = kOpaque;
            }
            isItem = true;
            return;
        }
    } else {
        SetShown(itemImage.Get(), false);
        isItem = false;
        if (const BlockCfg* cfg = blocks.GetBlockData(id)) {
            SetBlockImage(cfg->Image, id);
            return;
        }
    }
    engine::Log::Warning(fmt::format("未知方块{}", id));
}

void Block::SetBlockImage(const std::string& picture, int id) {
    FindLayers();
    // A fade still running from an earlier clear would otherwise empty the new block when it ends.
    StopFades(blockImage.Get());
    if (blockImage) {
        blockImage->sprite = picture;
        blockImage->color = kOpaque;
    }
    // Shown and remembered values start out equal, so ResetBlockImage changes nothing until a
    // preview has recoloured the block.
    blockID = lastBlockId = id;
    OriginalSprite = picture;
    isFilled = true;
    HideBlockFail();
    HideBlockGuide();
}

void Block::SetIceLevel(int iceData) {
    FindLayers();
    const int layers = IceCodeLayers(iceData);
    if (layers <= 0) {
        iceLevel = 0;
        HideIce();
        return;
    }
    iceTheme = IceCodeTheme(iceData);
    iceLevel = layers;
    ShowIcePicture();
}

void Block::ShowIcePicture() {
    const std::string picture = ThemesConfig::Instance().GetIceImage(iceTheme, iceLevel);
    if (iceTheme == static_cast<int>(ThemeType::Bubble)) {
        BubbleManager* bubbles = BubbleManager::Instance();
        engine::Node* bubble = bubbles ? bubbles->CreateBubble(rowID, columnID) : nullptr;
        if (!bubble) return;
        // Holding the bubble is what later steers HideIce and BreakByLine to it instead of the
        // cell's own ice layer.
        bubbleImage = bubble->Ref();
        if (auto* image = bubble->GetComponent<engine::Image>()) {
            image->sprite = picture;
            image->color = kOpaque;
        }
        bubble->SetSizeDelta(bubbleSize());
        // The cell may still be moving into its grid place during this frame.
        if (engine::World* world = GetWorld()) {
            engine::NodeRef cell = GetNode()->Ref();
            engine::NodeRef target = bubbleImage;
            world->Timers().AtEndOfFrame(*GetNode(), [cell, target] {
                if (cell && target) target->SetWorldPosition(cell->WorldPosition());
            });
        } else {
            bubble->SetWorldPosition(GetNode()->WorldPosition());
        }
        return;
    }
    if (iceImage) {
        SetShown(iceImage.Get(), true);
        iceImage->sprite = picture;
        iceImage->color = kOpaque;
    }
}

// The reverse of SetIceLevel: theme 3 with 2 layers gives 32. The two parts stay apart only while
// iceLevel is below 10.
int Block::GetIceData() const {
    return iceLevel <= 0 ? 0 : iceTheme * 10 + iceLevel;
}

void Block::HideIce() {
    FindLayers();
    if (bubbleImage) {
        bubbleImage = {};
        // The bubble is found by row and column, so these must be the same as when CreateBubble
        // was called.
        if (BubbleManager* bubbles = BubbleManager::Instance()) bubbles->RemoveBubble(rowID, columnID);
        return;
    }
    bubbleImage = {};
    if (iceImage) {
        iceImage->sprite.clear();
        SetShown(iceImage.Get(), false);
    }
}

rules::CellState Block::RulesState() const {
    return {blockID, iceTheme, iceLevel, isFilled, isItem};
}

bool Block::ClearBlock(bool doAnim) {
    FindLayers();
    if (doAnim) return BreakByLine().layerLost;
    // Breaks announced for the old content must not count against what is placed here next.
    breaksAhead_ = 0;
    StopFades(blockImage.Get());
    EmptyCell();
    ForgetBlock();
    return false;
}

// BreakCell works on a copy of the cell's state. If a layer was lost, the new iceLevel is carried
// back and the block stays; otherwise the block is counted in blockNum and faded.
rules::CellBreak Block::BreakByLine() {
    FindLayers();
    rules::CellState state = RulesState();
    const rules::CellBreak broken = rules::BreakCell(state);
    if (broken.layerLost) {
        iceLevel = state.iceLevel;
        if (iceLevel == 0) {
            HideIce();
        } else if (bubbleImage) {
            if (auto* image = bubbleImage->GetComponent<engine::Image>())
                image->sprite = ThemesConfig::Instance().GetIceImage(iceTheme, iceLevel);
        } else if (iceImage) {
            iceImage->sprite = ThemesConfig::Instance().GetIceImage(iceTheme, iceLevel);
        }
        // The line's recolour becomes the block's own colour.
        OriginalSprite = ShownSprite();
        lastBlockId = blockID;
        return broken;
    }
    // The block goes: it stays filled (and unusable for drops) until its fade has ended.
    GameGloble::nowPlayData->blockNum += 1;
    engine::World* world = GetWorld();
    if (world && blockImage) {
        // The node reference guards the plain pointer: EmptyCell is called only if the node still
        // exists when the fade ends.
        engine::NodeRef self = GetNode()->Ref();
        auto* me = this;
        clearFade_ =
            world->Tweens().Fade(*blockImage.Get(), colorAlpha0, kClearFadeTime).OnComplete([self, me] {
                if (self) me->EmptyCell();
            });
        if (isItem && itemImage) world->Tweens().Fade(*itemImage.Get(), colorAlpha0, kClearFadeTime);
    } else {
        StopFades(blockImage.Get());
        EmptyCell();
    }
    // Runs while the fade is still going, so it must leave the block layer's tweens alone;
    // stopping them would keep EmptyCell from freeing the cell.
    ForgetBlock();
    return broken;
}

// Count and layers go down together, which keeps WillBeEmpty true. With one layer and two lines
// decided, 2 > 1 holds; after the first break it is 1 > 0; the second starts the fade and IsFading
// takes over. At zero the count stays, so an unannounced break works too.
rules::CellBreak Block::BreakDecided() {
    if (breaksAhead_ > 0) --breaksAhead_;
    return BreakByLine();
}

void Block::ForgetBlock() {
    blockID = kClearedBlockId;
    // A cleared cell has nothing to restore: a preview ending while it fades must not bring its old
    // block back (the second line through a crossing would then break and report it again).
    lastBlockId = kClearedBlockId;
    OriginalSprite.clear();
    iceLevel = 0;
    HideIce();
    IsHighlight = false;
    HideBlockFail();
    HideBlockGuide();
}

void Block::EmptyCell() {
    isFilled = false;
    if (blockImage) {
        blockImage->sprite.clear();
        blockImage->color = colorAlpha0;
    }
    // isItem stays set during the fade so that this step still knows to put the item layer away.
    if (isItem) {
        isItem = false;
        StopFades(itemImage.Get());
        SetShown(itemImage.Get(), false);
    }
}

// Draws on the layer a real block uses and does not test isFilled, so the caller has to pick an
// empty cell; StopHighlighting wipes that layer.
void Block::SetHighlightImage(const std::string& picture) {
    FindLayers();
    if (blockImage) {
        blockImage->sprite = picture;
        blockImage->color = kHalf;
    }
    IsHighlight = true;
}

void Block::StopHighlighting() {
    FindLayers();
    if (blockImage) {
        blockImage->sprite.clear();
        blockImage->color = colorAlpha0;
    }
    IsHighlight = false;
}

// lastBlockId and OriginalSprite keep the real colour: block 3 previewed as 7 has blockID 7 and
// lastBlockId 3, and ResetBlockImage goes back to 3. A fading cell is refused because a new
// blockID would make the cleared block count as a colour again.
void Block::RefreshBlockImage(const std::string& picture, int id) {
    if (!isFilled || isItem || IsFading()) return;
    FindLayers();
    if (blockImage) blockImage->sprite = picture;
    blockID = id;
}

void Block::ResetBlockImage() {
    if (!isFilled || isItem) return;
    FindLayers();
    if (blockImage) blockImage->sprite = OriginalSprite;
    blockID = lastBlockId;
}

void Block::HideBoard() {
    FindLayers();
    if (boardImage) boardImage->color = colorAlpha0;
}

void Block::ShowBoard() {
    FindLayers();
    if (boardImage) boardImage->color = kOpaque;
}

void Block::ShowBlockFail(float fadeTime, float delay) {
    FindLayers();
    if (!overImage) return;
    engine::World* world = GetWorld();
    if (!world) {
        overImage->color = kOpaque;
        return;
    }
    world->Tweens().Fade(*overImage.Get(), kOpaque, fadeTime).SetDelay(delay);
}

void Block::HideBlockFail() {
    FindLayers();
    if (!overImage) return;
    // A fade started by ShowBlockFail may still be waiting or running and would bring the cover
    // back after this reset.
    StopFades(overImage.Get());
    overImage->color = colorAlpha0;
}

void Block::ShowBlockRevive(float fadeTime, engine::Ease ease) {
    FindLayers();
    if (!overImage) return;
    engine::World* world = GetWorld();
    if (!world) {
        overImage->color = colorAlpha0;
        return;
    }
    world->Tweens().Fade(*overImage.Get(), colorAlpha0, fadeTime).SetEase(ease);
}

// showGuideAnim blocks a second start until HideBlockGuide clears it, for the steady guide as well
// as the pulsing one.
void Block::ShowBlockGuide(bool anim) {
    FindLayers();
    if (showGuideAnim) return;
    showGuideAnim = true;
    if (!guideImage) return;
    SetShown(guideImage.Get(), true);
    if (!anim) {
        guideImage->color = kOpaque;
        return;
    }
    guideImage->color = colorAlpha0;
    engine::World* world = GetWorld();
    engine::Node* guideNode = guideImage->GetNode();
    if (!world || !guideNode->ActiveInHierarchy()) return;
    GuidePulse();
    auto* me = this;
    // The timer calls through a plain pointer, so guideLoop_ has to be cancelled before the block
    // goes; OnDestroy does that.
    guideLoop_ = world->Timers().Every(*guideNode, 0.8, [me] { me->GuidePulse(); });
}

// One pulse fades in over 1.0 s and starts fading out at 1.5 s, ending at 2.3 s. A call that finds
// the guide off or its layer gone ends the loop.
void Block::GuidePulse() {
    engine::World* world = GetWorld();
    if (!showGuideAnim || !world || !guideImage) {
        guideLoop_.Cancel();
        return;
    }
    world->Tweens().Fade(*guideImage.Get(), kOpaque, 1.0f);
    world->Tweens().Fade(*guideImage.Get(), colorAlpha0, 0.8f).SetDelay(1.5f);
}

void Block::HideBlockGuide() {
    FindLayers();
    guideLoop_.Cancel();
    StopFades(guideImage.Get());
    SetShown(guideImage.Get(), false);
    showGuideAnim = false;
}

void Block::ShowScanLight() {
    FindLayers();
    // Lights the cell when the block layer has a picture, which includes a drop preview and a
    // block still fading.
    if (objScanLight) objScanLight->SetActive(!ShownSprite().empty());
}

void Block::HideScanLight() {
    FindLayers();
    if (objScanLight) objScanLight->SetActive(false);
}

}  // namespace Tavrin
