#pragma once
#include <map>
#include <string>

#include "common/MonoSingleton.h"
#include "engine/Node.h"

namespace Tavrin {

/// The bubble overlay layer of the play screen: bubble obstacles are drawn here, above the board's
/// cells, one overlay per cell keyed by `col + row × 100`.
class BubbleManager : public MonoSingleton<BubbleManager> {
  public:
    const char* TypeName() const override { return "BubbleManager"; }

    /// The overlay to copy; hidden when the screen starts. Without one, overlays are plain pictures.
    engine::NodeRef imgBubbleTemplate;
    std::map<int, engine::NodeRef> bubbleImages;

    static constexpr int Key(int row, int col) { return col + row * 100; }

    /// The overlay of that cell, made (named "{row}-{col}", shown) when it has none yet.
    engine::Node* CreateBubble(int row, int col);
    void RemoveBubble(int row, int col);
    void RemoveAll();

  protected:
    void HandleAwake() override;
};

}  // namespace Tavrin
