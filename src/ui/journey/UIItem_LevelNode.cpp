/*
 * Displays one level of the journey map as a water drop, a badge or a treasure box. SetData stores
 * the row, derives the type from its reward and calls UpdateView, which switches on the matching
 * look and fills it from isFinish and isNow. Later changes come through SetIsFinish and SetIsNow,
 * which touch only what depends on that flag. Update makes the current level's glow breathe, and a
 * tap is passed on through onClick with the node itself as argument.
 */
#include "ui/journey/UIItem_LevelNode.h"

#include <cmath>
#include <numbers>
#include <string>

#include "configs/ThemesJourneyConfig.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "ui/ScreenHelpers.h"

namespace Tavrin {

namespace {

constexpr const char* kClosed = "Closed";
constexpr const char* kOpened = "Opened";
constexpr const char* kShake = "Shake";
// The glow of the level to play swells and shrinks by this much, once in this many seconds.
constexpr float kGlowBreath = 0.07f;
constexpr double kGlowPeriod = 1.6;
// A badge not won yet shows as its own shadow on the frame.
constexpr engine::Color kBadgeSilhouette{0.08f, 0.05f, 0.2f, 0.45f};

}  // namespace

void UIItem_LevelNode::Awake() {
    // A button linked in the template wins; otherwise one on the same node is used, and without
    // either the node takes no taps.
    if (!button)
        if (auto* b = GetNode()->GetComponent<engine::Button>()) button = b;
    if (engine::Button* b = button.Get()) click_ = b->onClick.Connect([this] { onClick.Raise(*this); });
}

void UIItem_LevelNode::OnDestroy() {
    click_.Disconnect();
}

void UIItem_LevelNode::OnEnable() {
    // A figure starts over when its node is shown again: put the box back in the pose of its state.
    if (data) UpdateView();
}

// Picks the glow by type, so Update scales only the one belonging to the visible look.
engine::Node* UIItem_LevelNode::Glow() const {
    switch (nodeType) {
        case NodeType::WaterDrop:
            return objDropGlow.Get();
        case NodeType::Badge:
            return objBadgeGlow.Get();
        case NodeType::TreasureBox:
            return objBoxGlow.Get();
    }
    return nullptr;
}

void UIItem_LevelNode::Update(float) {
    if (!isNow) return;
    engine::Node* glow = Glow();
    engine::World* world = GetWorld();
    if (!glow || !world) return;
    // One sine wave every 1.6 s of world time: at 0.4 s the sine is 1 and the scale 1.07, at 0.8 s
    // it is back to 1.0, at 1.2 s it is 0.93. The phase comes from the world's clock, not from
    // when this node was shown.
    const double phase = std::sin(2.0 * std::numbers::pi * world->Time() / kGlowPeriod);
    glow->SetLocalScale(1.0f + kGlowBreath * float(phase));
}

void UIItem_LevelNode::SetData(std::shared_ptr<const CsvData::TbJourney> row, bool finished, bool now) {
    data = std::move(row);
    // Without a row the node falls back to number 1 and, through reward 0, to the water drop.
    id = data ? data->OrderId : 1;
    const int reward = data ? data->RewardType : 0;
    // Reward type 1 makes a badge and 2 a treasure box; any other value is a water drop. This must
    // be settled before UpdateView, which chooses the look by it.
    nodeType = reward == 1 ? NodeType::Badge : reward == 2 ? NodeType::TreasureBox : NodeType::WaterDrop;
    isFinish = finished;
    isNow = now;
    UpdateView();
}

void UIItem_LevelNode::UpdateView() {
    // The three looks exclude each other, so a node given a new row of another type loses its
    // former look here.
    SetShown(objWaterDrop, nodeType == NodeType::WaterDrop);
    SetShown(objBadge, nodeType == NodeType::Badge);
    SetShown(objBox, nodeType == NodeType::TreasureBox);
    switch (nodeType) {
        case NodeType::WaterDrop:
            ShowDrop();
            break;
        case NodeType::Badge:
            ShowBadge();
            break;
        case NodeType::TreasureBox:
            ShowBox();
            break;
    }
}

void UIItem_LevelNode::ShowDrop() {
    SetShown(objDropGlow, isNow);
    if (engine::Image* img = imgDrop.Get()) img->sprite = isFinish ? spDropFinished : spDropNormal;
    if (engine::Text* label = txtLevel.Get()) label->text = std::to_string(id);
}

int UIItem_LevelNode::ThemeOfBadge() const {
    // Integer division drops the last digit of the reward id: 23 belongs to theme 2. Without a row
    // the result is 0, which ShowBadge treats as unknown.
    return data ? data->RewardId / 10 : 0;
}

void UIItem_LevelNode::ShowBadge() {
    SetShown(objBadgeGlow, isNow);
    const auto& config = ThemesJourneyConfig::Instance();
    const int theme = ThemeOfBadge();
    // Themes count from 1 while the list counts from 0, so with 3 themes the valid numbers 1 to 3
    // become indices 0 to 2. Testing for at least 1 first also keeps a negative number from
    // turning into a huge size_t.
    const bool known = theme >= 1 && size_t(theme) <= config.themes.size();
    const ThemesJourney* journey = known ? &config.themes[size_t(theme - 1)] : nullptr;
    if (engine::Image* bg = imgBadgeBg.Get()) bg->sprite = journey ? journey->badgeBg : std::string();
    if (engine::Image* icon = imgBadgeIcon.Get()) {
        icon->sprite = journey && data ? journey->GetBadgeIcon(data->RewardId) : std::string();
        // White leaves the picture in its own colours; the silhouette colour tints it dark and
        // translucent until the level is finished.
        icon->color = isFinish ? engine::Color::White() : kBadgeSilhouette;
        // An unknown theme or badge leaves the sprite name empty, and the icon's node is then
        // switched off.
        icon->GetNode()->SetActive(!icon->sprite.empty());
        // Whole again, should a hand-out have been cut short while the badge was away.
        icon->GetNode()->SetLocalScale(1.0f);
    }
}

void UIItem_LevelNode::ShowBox() {
    SetShown(objBoxGlow, isNow);
    // The pose is set as a loop, and it replaces whatever the box was playing, including a shake.
    if (engine::SkeletonAnimation* box = boxSkeleton.Get())
        box->SetAnimation(0, isFinish ? kOpened : kClosed, true);
}

// Changes the finished state without a full UpdateView. Only the box makes its new pose depend on
// onGetReward; the badge and the drop are redrawn either way.
void UIItem_LevelNode::SetIsFinish(bool val, bool onGetReward) {
    isFinish = val;
    switch (nodeType) {
        case NodeType::TreasureBox:
            // Without onGetReward the box keeps its present animation although isFinish has
            // changed; the next UpdateView brings the pose into line.
            if (onGetReward)
                if (engine::SkeletonAnimation* box = boxSkeleton.Get())
                    box->SetAnimation(0, val ? kOpened : kClosed, true);
            SetShown(objBoxGlow, isNow);
            break;
        case NodeType::Badge:
            ShowBadge();
            // Undoes HideBadgeLook, so the badge is visible again on its node.
            SetShown(objBadge, true);
            if (val && onGetReward)
                if (engine::Image* icon = imgBadgeIcon.Get()) icon->GetNode()->SetLocalScale(1.0f);
            break;
        case NodeType::WaterDrop: {
            ShowDrop();
            // The drop fills with a little bounce as it is won.
            engine::World* world = GetWorld();
            engine::Node* drop = objWaterDrop.Get();
            if (val && world && drop) {
                // Stops a bounce still running, so that two tweens don't set the same scale; the
                // drop then restarts at 0.7 and reaches 1.0 in 0.4 s, with OutBack overshooting
                // slightly.
                pop_.Kill();
                drop->SetLocalScale(0.7f);
                pop_ = world->Tweens().Scale(*drop, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
            }
            break;
        }
    }
}

// Sets the three glows together, so at most the one of the node's own type is lit and the others
// are off.
void UIItem_LevelNode::SetIsNow(bool val) {
    isNow = val;
    SetShown(objDropGlow, val && nodeType == NodeType::WaterDrop);
    SetShown(objBadgeGlow, val && nodeType == NodeType::Badge);
    SetShown(objBoxGlow, val && nodeType == NodeType::TreasureBox);
}

// Shrinks only the picture, to nothing in 0.2 s, while the frame stays. The scale remains 0
// afterwards until ShowBadge sets it back to 1.
void UIItem_LevelNode::PlayBadgeHideAnim() {
    engine::Image* icon = imgBadgeIcon.Get();
    engine::World* world = GetWorld();
    if (!icon || !world) return;
    world->Tweens().Scale(*icon->GetNode(), 0.0f, 0.2f).SetEase(engine::Ease::OutQuart);
}

bool UIItem_LevelNode::PlayTreasureBoxShake() {
    if (nodeType != NodeType::TreasureBox) return false;
    engine::SkeletonAnimation* box = boxSkeleton.Get();
    // True only if a skeleton is linked and SetAnimation accepts the shake. It loops until another
    // animation is set, for example by ShowBox.
    return box && box->SetAnimation(0, kShake, true);
}

void UIItem_LevelNode::HideBadgeLook() {
    // Hides the frame and picture together; SetIsFinish or UpdateView shows them again. Other node
    // types are left alone.
    if (nodeType == NodeType::Badge) SetShown(objBadge, false);
}

void UIItem_LevelNode::Load(UIItem_LevelNode& node, const nlohmann::json& f,
                            engine::TemplateContext& context) {
    context.Link(f, "button", node.button);
    context.Link(f, "objWaterDrop", node.objWaterDrop);
    context.Link(f, "imgDrop", node.imgDrop);
    context.Link(f, "txtLevel", node.txtLevel);
    context.Link(f, "objDropGlow", node.objDropGlow);
    // The two drop sprites are plain names read straight from the fields, whereas the other
    // entries are references linked through the template context.
    engine::ReadField(f, "spDropNormal", node.spDropNormal);
    engine::ReadField(f, "spDropFinished", node.spDropFinished);
    context.Link(f, "objBadge", node.objBadge);
    context.Link(f, "imgBadgeBg", node.imgBadgeBg);
    context.Link(f, "imgBadgeIcon", node.imgBadgeIcon);
    context.Link(f, "objBadgeGlow", node.objBadgeGlow);
    context.Link(f, "objBox", node.objBox);
    context.Link(f, "boxSkeleton", node.boxSkeleton);
    context.Link(f, "objBoxGlow", node.objBoxGlow);
}

}  // namespace Tavrin
