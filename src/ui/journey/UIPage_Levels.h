#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Task.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/journey/UIItem_LevelNode.h"
#include "ui/journey/UIItem_TreeNode.h"
#include "ui/journey/UIItem_TreeNodePicture.h"
#include "uiframe/component/UIScrollRect.h"
#include "uiframe/component/UITabPage.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The current theme's map: a tree climbing up from its root, one node per level of the theme on the
/// next place of the tree, the theme's pictures beside the trunk. Won levels are lit, the level to play
/// glows and starts when tapped. Back from a level won from the map, the newly won nodes light up one by
/// one, the pictures passed on the way appear, and the level's reward (a box of props, a badge) is
/// handed out; the map takes no touches meanwhile. Without an open theme it shows the coming-soon picture
/// (and the opening date while the theme option says a theme is coming).
///
/// The tree's `content` hangs from the bottom of its view; its y (the offset) goes below 0 as the view
/// climbs. A node's height is its place above the bottom of `content`.
class UIPage_Levels : public UIFrame::UITabPage {
  public:
    engine::NodeRef content;
    /// The view the tree scrolls in (optional): its glide is stopped when the map moves the tree.
    engine::Ref<UIFrame::UIScrollRect> scroll;
    engine::Ref<UIItem_TreeNode> treeRoot;
    engine::Ref<UIItem_TreeNode> treeTrunk;
    /// Templates of the trunk's copies and of a level node.
    std::string trunkTemplate = "JourneyTreeTrunk";
    std::string levelNodeTemplate = "JourneyLevelNode";
    engine::Ref<engine::Button> btnPlay;
    engine::NodeRef objBtnCongrats;
    engine::NodeRef objDate;
    engine::Ref<engine::Text> txtDate;
    std::string spComingSoon;
    /// Shown with the coming-soon picture (optional).
    engine::NodeRef objComingSoon;
    /// The sky behind the tree: `spBackgrounds[theme]`, entry 0 without a theme.
    engine::Ref<engine::Image> imgBackground;
    std::vector<std::string> spBackgrounds;

    float nodeFinishTime = 0.5f;
    float pictureAnimTime = 2.0f;
    /// Layout units a second.
    float treeMoveSpeed = 50.0f;
    float giftShakeTime = 0.6f;
    /// In world units (engine/Units.h).
    float giftShakeStrength = 1.0f;
    int giftShakeVibrato = 10;

    /// Places for nodes in climbing order (root's, then the trunk's and its copies').
    std::vector<engine::NodeRef> lstNodes;
    /// The trunk's copies.
    std::vector<engine::NodeRef> lstTreeNodes;
    /// One per level, in table order.
    std::vector<engine::Ref<UIItem_LevelNode>> lstLevels;
    /// Picture slots in climbing order.
    std::vector<engine::Ref<UIItem_TreeNodePicture>> lstTreeNodesPics;
    engine::Ref<UIItem_LevelNode> nowLevel;
    /// The `OrderId` of the level last started from the map (0: none): back on the map, the nodes from
    /// it up to the level to play now light up.
    static inline int startLevelOrder = 0;
    engine::TweenHandle movingTweener;
    std::vector<engine::Ref<UIItem_LevelNode>> needLightingNodes;
    std::vector<engine::Ref<UIItem_TreeNodePicture>> needShowingPicNodes;

    /// Starts the level to play now, when there is one.
    void PlayNowLevel();
    /// (Re)builds the map for the journey record as it is.
    void UpdateAll();
    void UpdateLevelNodes();
    /// The play button when there is a level to play, else the congratulation button; with `needMove`
    /// the view jumps to that level (or, with none, to the second-to-last node).
    void UpdateEnd(bool needMove);
    /// Scrolls so that `node` sits in the middle of the view: animated with `moving`, else at once.
    void MoveToNode(const engine::Node* node, bool moving);
    /// Starts `node`'s level (or rebuilds the map when the theme has gone meanwhile).
    void PlayLevel(UIItem_LevelNode& node);
    /// A tap on a node: only the level to play now starts.
    void OnLevelNodeClick(UIItem_LevelNode& node);

    /// The tree's offset: the y of `content`.
    float Offset() const;
    /// `node`'s place above the bottom of `content`, in its layout units.
    float NodeHeight(const engine::Node& node) const;
    /// The lighting sequence (and its reward) is running.
    bool IsLighting() const { return sequence_.Pending(); }
    /// The level node of `OrderId` `order`, or null.
    UIItem_LevelNode* LevelOfOrder(int order) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void ClearMap();
    void ShowComingSoon();
    void SetBackground(int themeId);
    void BlockInput(bool block);
    void PauseScroll();
    void ResumeScroll();
    void StopScroll();
    float ViewHeight() const;
    engine::Task LightingSequence();
    engine::Task HandOutReward(engine::Ref<UIItem_LevelNode> node);
    engine::Task EndStep(bool withReward);

    engine::TimerHandle sequence_;
    bool inputBlocked_ = false;
    // A paused scroll: where it was going and the time it had left.
    bool scrollPaused_ = false;
    float scrollTarget_ = 0.0f;
    double scrollEndsAt_ = 0.0;
    double scrollLeft_ = 0.0;
    bool rewardDialogOpen_ = false;
    engine::ConnectionSet listening_;
    engine::ConnectionSet nodeClicks_;
    engine::Connection rewardDialog_;
};

}  // namespace Tavrin
