#pragma once
#include "common/MonoSingleton.h"
#include "engine/Animator.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/board/ScoreType.h"

namespace Tavrin {

/// The score popup of the play screen: a floating number with a grade word, shown where the shape
/// landed; its points reach the score 1.25 s later. One popup object, reused by every drop.
class BlockScoreManager : public MonoSingleton<BlockScoreManager> {
  public:
    const char* TypeName() const override { return "BlockScoreManager"; }

    /// Seconds from showing the popup to adding its points, and to hiding it.
    static constexpr double kScoreDelay = 1.25;
    static constexpr double kHideDelay = 1.65;

    engine::NodeRef objScore;
    engine::NodeRef goodObj;
    engine::NodeRef coolObj;
    engine::NodeRef excellentObj;
    engine::Ref<engine::Text> textScore;
    /// Triggers "ShowAnim" (with a grade word) and "ShowAnimOnlyNum".
    engine::Ref<engine::Animator> scoreAnimator;

    /// Without `doAnimate` the points are added at once. With it the popup shows them at `pos` (canvas)
    /// in `blockColor` with the grade's word, and adds them 1.25 s later.
    void AddScore(int scoreToAdd, engine::Vec2 pos, engine::Color blockColor, bool doAnimate,
                  ScoreType scoreType) {
        AddScore(*GetNode(), scoreToAdd, pos, blockColor, doAnimate, scoreType);
    }
    /// As above, for points won in the game `game` stands for: they never arrive once it has ended.
    void AddScore(engine::Node& game, int scoreToAdd, engine::Vec2 pos, engine::Color blockColor,
                  bool doAnimate, ScoreType scoreType);
    /// The popup goes at once (its game has ended).
    void HidePopup();

  protected:
    void HandleAwake() override;
};

}  // namespace Tavrin
