#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "game/levels/BoardCell.h"
#include "game/rules/CellState.h"

namespace Tavrin {

/// Content identifiers of a cell: colour blocks 1 … 10, item blocks from 11 on; −1 once cleared and 0
/// when never filled.
inline constexpr int kMaxColorBlockId = 10;
inline constexpr int kClearedBlockId = -1;

/// One square of the board. Its looks are child nodes named after the layers ("boardImage",
/// "blockImage", "itemImage", "iceImage", "overImage", "guideImage", "objScanLight"), each with an
/// Image; a `Bubble` obstacle is drawn on the bubble layer instead (BubbleManager).
///
/// `isFilled` is the only thing placement reads. An animated clear keeps it set until the block's 0.3 s
/// fade has ended, while `blockID` is already −1, so a fading cell cannot be dropped on; previews and
/// recolours leave a fading cell alone, and a line through it is not complete.
class Block : public engine::Component, public IBoardCell {
  public:
    const char* TypeName() const override { return "Block"; }

    /// White at alpha 0: what "transparent" means for every layer.
    static constexpr engine::Color colorAlpha0{1.0f, 1.0f, 1.0f, 0.0f};
    /// Seconds a cleared block takes to fade out.
    static constexpr float kClearFadeTime = 0.3f;

    int rowID = 0;
    int columnID = 0;
    int blockID = 0;
    /// `ThemeType` as int; meaningful while `iceLevel` > 0.
    int iceTheme = 0;
    int iceLevel = 0;
    bool isFilled = false;
    bool isItem = false;

    engine::Ref<engine::Image> boardImage;
    engine::Ref<engine::Image> blockImage;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Image> iceImage;
    engine::Ref<engine::Image> overImage;
    engine::Ref<engine::Image> guideImage;
    engine::NodeRef objScanLight;
    /// This cell's overlay on the bubble layer, if it has one.
    engine::NodeRef bubbleImage;

    bool IsHighlight = false;
    /// What a preview recolour restores.
    std::string OriginalSprite;
    int lastBlockId = 0;
    bool showGuideAnim = false;

    /// Layout sizes of the obstacle and item pictures; reports to the level target carry them so that a
    /// flying icon starts at the size it had on the board.
    engine::Vec2 iceSize() const;
    engine::Vec2 itemSize() const;
    engine::Vec2 bubbleSize() const { return iceSize() * 1.2f; }

    /// Fills the cell from the block catalogue; an unknown identifier logs "未知方块{0}" and leaves the
    /// cell as it was.
    void SetBlockId(int id);
    void SetBlockImage(const std::string& picture, int id);
    /// From an obstacle code (kind × 10 + layers).
    void SetIceLevel(int iceData);
    int GetIceData() const;
    void HideIce();
    /// Answers whether the cell is still filled afterwards (an obstacle layer went instead of the block).
    /// Animated, it is one completed line breaking over the cell (BreakByLine); without, the cell
    /// empties at once, obstacle and all (a board reset).
    bool ClearBlock(bool doAnim);
    /// One completed line breaks over the cell, by the rules core: an obstacle loses a layer, else the
    /// block fades out. Answers what happened and what is reported to a level target.
    rules::CellBreak BreakByLine();
    /// The cell as the rules core sees it.
    rules::CellState RulesState() const;
    /// A line check decided that a line breaks over this cell; the break itself comes a few frames later,
    /// outward from the drop.
    void BreakAhead() { ++breaksAhead_; }
    /// A line breaks over the cell now (BreakByLine), one of those decided for it if any were.
    rules::CellBreak BreakDecided();
    /// Its block is fading out after a clear: still filled for placement, gone for everything else.
    bool IsFading() const { return clearFade_.IsActive(); }
    /// Filled now, empty once the breaks decided for it and its fade are over.
    bool WillBeEmpty() const { return isFilled && (IsFading() || breaksAhead_ > iceLevel); }

    /// Drop preview on an empty cell: the shape's picture at half opacity.
    void SetHighlightImage(const std::string& picture);
    void StopHighlighting();
    /// Preview recolour of a filled colour block; the restore values stay.
    void RefreshBlockImage(const std::string& picture, int id);
    void ResetBlockImage();

    void HideBoard();
    void ShowBoard();
    void ShowBlockFail(float fadeTime, float delay);
    void HideBlockFail();
    void ShowBlockRevive(float fadeTime, engine::Ease ease);
    void ShowBlockGuide(bool anim);
    void HideBlockGuide();
    void ShowScanLight();
    void HideScanLight();

    /// The picture the block layer shows now ("" for none).
    const std::string& ShownSprite() const;

    void Awake() override;
    void OnDestroy() override;

    // IBoardCell
    int CellRowId() const override { return rowID; }
    int CellColumnId() const override { return columnID; }
    int CellBlockId() const override { return blockID; }
    bool CellIsFilled() const override { return isFilled; }
    int CellIceTheme() const override { return iceTheme; }
    int CellIceLevel() const override { return iceLevel; }
    void ShowCellGuide(bool anim) override { ShowBlockGuide(anim); }
    void HideCellGuide() override { HideBlockGuide(); }

  private:
    /// Finds the layer nodes by name the first time they are needed (cells may be used before Awake).
    void FindLayers() const;
    /// Empties the cell at the end of an animated clear, or at once.
    void EmptyCell();
    /// The block is gone (its fade may still run): no identifier, no obstacle, no preview or hint.
    void ForgetBlock();
    void ShowIcePicture();
    void StopFades(engine::Image* image) const;
    void GuidePulse();

    mutable bool layersFound_ = false;
    engine::TimerHandle guideLoop_;
    engine::TweenHandle clearFade_;
    int breaksAhead_ = 0;
};

}  // namespace Tavrin
