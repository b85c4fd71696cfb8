#pragma once
#include <functional>
#include <string>

#include "common/MonoSingleton.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace Tavrin {

/// The flying layer of the play screen: icons that fly from one place to another (target items into the
/// top bar, prop icons into their buttons) and a flight effect. Positions are canvas positions.
class FlyItems : public MonoSingleton<FlyItems> {
  public:
    const char* TypeName() const override { return "FlyItems"; }

    /// The layer once it exists (null before and after).
    static FlyItems* instance;

    /// Icon template (an Image); hidden when the layer starts.
    engine::NodeRef objItem;
    float scaleTime = 0.3f;
    engine::Ease scaleEase = engine::Ease::OutQuart;
    float flyDelay = 0.15f;
    float flyTime = 0.6f;
    engine::Ease flyEase = engine::Ease::OutQuart;
    /// Effect templates: the one that flies and the one shown where it arrives.
    std::string flyEffect = "Effects/FlyTrail";
    std::string arriveEffect = "Effects/FlyArrive";
    float effectFlyTime = 0.6f;
    engine::Ease effectFlyEase = engine::Ease::OutQuart;

    /// A copy of the picture `source` shows (its sprite, layout size and position) flies to `target`.
    engine::Node* NewItem(engine::Node& source, engine::Vec2 target, std::function<void()> onFlyEnd);
    /// Pops to 1.1, flies after flyDelay, calls `onFlyEnd` on arrival, then shrinks away.
    engine::Node* NewItem(const std::string& sprite, engine::Vec2 pos, engine::Vec2 size, engine::Vec2 target,
                          std::function<void()> onFlyEnd);
    /// Flies without the pop and then changes its size to `targetSize`; `onFlyEnd` when that ends.
    engine::Node* NewItem(const std::string& sprite, engine::Vec2 pos, engine::Vec2 size, engine::Vec2 target,
                          engine::Vec2 targetSize, std::function<void()> onFlyEnd);
    /// The flight effect from `pos` to `target`; on arrival `onFlyEnd`, and the arrival effect for 1 s.
    void NewEffect(engine::Vec2 pos, engine::Vec2 target, std::function<void()> onFlyEnd);

    void OnDestroy() override;

  protected:
    void HandleAwake() override;

  private:
    engine::Node* MakeIcon(const std::string& sprite, engine::Vec2 pos, engine::Vec2 size);
};

}  // namespace Tavrin
