#pragma once
#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "csvdata/TbJourney.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Text.h"
#include "engine/Tween.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// A level on the journey map: a numbered water drop, a badge (the theme's frame, the badge picture once
/// won, its silhouette before) or a treasure box ("Closed", "Opened", "Shake"); each glows while it is
/// the level to play next.
class UIItem_LevelNode : public engine::Component {
  public:
    enum class NodeType : int32_t { WaterDrop = 0, Badge = 1, TreasureBox = 2 };

    const char* TypeName() const override { return "UIItem_LevelNode"; }

    NodeType nodeType = NodeType::WaterDrop;
    bool isFinish = false;
    bool isNow = false;
    /// The row's `OrderId`.
    int id = 1;
    std::shared_ptr<const CsvData::TbJourney> data;
    /// A tap on the node.
    engine::Event<UIItem_LevelNode&> onClick;

    engine::Ref<engine::Button> button;
    // The water drop.
    engine::NodeRef objWaterDrop;
    engine::Ref<engine::Image> imgDrop;
    engine::Ref<engine::Text> txtLevel;
    engine::NodeRef objDropGlow;
    std::string spDropNormal;
    std::string spDropFinished;
    // The badge.
    engine::NodeRef objBadge;
    engine::Ref<engine::Image> imgBadgeBg;
    engine::Ref<engine::Image> imgBadgeIcon;
    engine::NodeRef objBadgeGlow;
    // The treasure box.
    engine::NodeRef objBox;
    engine::Ref<engine::SkeletonAnimation> boxSkeleton;
    engine::NodeRef objBoxGlow;

    /// Takes the row (its reward decides the look) and the node's state, and shows it.
    void SetData(std::shared_ptr<const CsvData::TbJourney> row, bool finished, bool now);
    /// Shows the look of the node's type in its state.
    void UpdateView();
    /// Won (or not). With `onGetReward` the reward's look follows: the box opens, the badge shows at full
    /// size.
    void SetIsFinish(bool val, bool onGetReward);
    void SetIsNow(bool val);
    /// The badge picture shrinks away (the badge leaves the node for its dialog).
    void PlayBadgeHideAnim();
    /// The box shakes; false for any other node.
    bool PlayTreasureBoxShake();
    /// Hides the badge look while its dialog shows the badge.
    void HideBadgeLook();

    void Awake() override;
    void OnEnable() override;
    /// The glow of the level to play breathes.
    void Update(float deltaTime) override;
    void OnDestroy() override;

    static void Load(UIItem_LevelNode& node, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void ShowDrop();
    void ShowBadge();
    void ShowBox();
    int ThemeOfBadge() const;
    engine::Node* Glow() const;

    engine::Connection click_;
    engine::TweenHandle pop_;
};

}  // namespace Tavrin
