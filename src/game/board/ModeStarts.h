#pragma once
#include <utility>
#include <vector>

namespace Tavrin {

class BlockGameManager;

/// How a game starts: the play screen's first frame, the classic start and resume, the restart in every
/// mode, and the first-play guide's call points.
class ModeStarts {
  public:
    explicit ModeStarts(BlockGameManager& game) : game_(game) {}
    ModeStarts(const ModeStarts&) = delete;
    ModeStarts& operator=(const ModeStarts&) = delete;

    void OnPlayScreenStart();
    void PrepPush();
    void StartGame(bool restart);
    void Restart();
    void ShowUIAnim();

    void StartGuide();
    void SkipGuide();
    void ShowTargetBlocks(const std::vector<std::pair<int, int>>& guideTargetDatas);
    void HideTargetBlocks();

  private:
    BlockGameManager& game_;
};

}  // namespace Tavrin
