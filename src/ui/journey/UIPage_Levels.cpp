/*
 * Builds and runs the scrolling journey map: trunk copies are stacked over the root, level nodes
 * go on their places, and the theme's pictures show as far as the climb has got. UpdateAll chooses
 * between the live map and the coming-soon view, and both start from ClearMap. startLevelOrder,
 * set when a level starts, tells the next build which nodes were finished since. LightingSequence
 * lights those one by one and may go through HandOutReward before EndStep picks the next level.
 * Scroll, input block and sequence are shared page state, so OnDisable drops them together.
 */
#include "ui/journey/UIPage_Levels.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/storage/Storage.h"
#include "configs/ThemesJourneyConfig.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/Units.h"
#include "engine/World.h"
#include "game/core/GameGloble.h"
#include "game/data/JourneyRecord.h"
#include "game/journey/ThemeJourney.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "ui/ScreenHelpers.h"
#include "ui/journey/DlgGetBadge.h"
#include "ui/journey/DlgJourneyTheme.h"
#include "ui/journey/DlgOpenBox.h"
#include "ui/journey/JourneyUi.h"
#include "ui/journey/UIPage_Theme.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

// Room above the last node, so that it never sits at the very top of the tree.
constexpr float kTreeHeadroom = 200.0f;
// The box shakes this long before it opens.
constexpr double kBoxShakeTime = 0.6;
// After a reward, a breath before the next level lights up.
constexpr double kAfterRewardWait = 0.4;
constexpr float kShakeRandomness = 90.0f;

float PieceHeight(const UIItem_TreeNode& piece) {
    return piece.GetNode()->Size().y;
}

}  // namespace

void UIPage_Levels::OnCreate() {
    UITabPage::OnCreate();
    if (engine::Button* b = btnPlay.Get())
        listening_ += b->onClick.Connect([this] {
            JourneyUi::PlayButtonClick();
            PlayNowLevel();
        });
    if (engine::Node* congrats = objBtnCongrats.Get())
        if (auto* b = congrats->GetComponent<engine::Button>())
            listening_ += b->onClick.Connect([] {
                JourneyUi::PlayButtonClick();
                if (UIPage_Theme* page = UIPage_Theme::Instance) page->ChangeToCollectionPage();
            });
}

// A record without a current theme is told to check for one first, because UpdateAll picks its
// view by that theme.
void UIPage_Levels::Start() {
    JourneyRecord& record = JourneyUi::Record();
    if (!record.nowTheme()) record.CheckNowTheme();
    UpdateAll();
}

// Refreshes the nodes that are already there; the map itself is not rebuilt here.
void UIPage_Levels::OnEnable() {
    for (const auto& ref : lstLevels)
        if (UIItem_LevelNode* node = ref.Get()) node->UpdateView();
}

void UIPage_Levels::OnDisable() {
    // Whatever ran is dropped with the page (its tasks die with it): the tree stops and the screen takes
    // touches again.
    sequence_.Cancel();
    rewardDialog_.Disconnect();
    StopScroll();
    BlockInput(false);
}

// The UI system hears only of changes. Blocking twice therefore needs one release, and OnDisable
// can release without knowing whether anything was blocked.
void UIPage_Levels::BlockInput(bool block) {
    if (block == inputBlocked_) return;
    inputBlocked_ = block;
    UIFrame::UISystem::SetRaycasterEnabled(!block);
}

// 0 means the foot of the tree is in view; the value turns negative as the view climbs.
float UIPage_Levels::Offset() const {
    const engine::Node* tree = content.Get();
    return tree ? tree->AnchoredPosition().y : 0.0f;
}

// The node's height above the tree's bottom edge, in the tree's own units. Both positions are
// taken in world space, so scrolling does not change the result: a node at 5 over an edge at 1,
// with a scale of 0.01, is 400 high. The floor on the scale prevents a division by zero.
float UIPage_Levels::NodeHeight(const engine::Node& node) const {
    const engine::Node* tree = content.Get();
    if (!tree) return 0.0f;
    const float scale = std::max(1e-6f, tree->LossyScale().y);
    return (node.WorldPosition().y - tree->WorldRect().min.y) / scale;
}

float UIPage_Levels::ViewHeight() const {
    const engine::Node* tree = content.Get();
    const engine::Node* view = tree ? tree->Parent() : nullptr;
    return view ? view->Size().y : 0.0f;
}

// Searches by id and not by index, because a row that got no node shifts the later ones in the
// list.
UIItem_LevelNode* UIPage_Levels::LevelOfOrder(int order) const {
    for (const auto& ref : lstLevels)
        if (UIItem_LevelNode* node = ref.Get(); node && node->id == order) return node;
    return nullptr;
}

void UIPage_Levels::SetBackground(int themeId) {
    engine::Image* sky = imgBackground.Get();
    if (!sky || spBackgrounds.empty()) return;
    const bool known = themeId >= 0 && size_t(themeId) < spBackgrounds.size();
    sky->sprite = spBackgrounds[known ? size_t(themeId) : 0];
}

void UIPage_Levels::PlayNowLevel() {
    if (UIItem_LevelNode* node = nowLevel.Get()) PlayLevel(*node);
}

void UIPage_Levels::OnLevelNodeClick(UIItem_LevelNode& node) {
    if (&node == nowLevel.Get()) PlayLevel(node);
}

// The theme can run out while the page is open, so it is checked at each start. In that case the
// map is cleared and UpdateAll shows what follows instead of a level.
void UIPage_Levels::PlayLevel(UIItem_LevelNode& node) {
    const ThemeData* theme = JourneyUi::NowTheme();
    if (!theme || theme->IsOver()) {
        ClearMap();
        UpdateAll();
        return;
    }
    if (!node.data) return;
    // Read before the start, so that the node is not touched after it.
    const int order = node.id;
    // Only a level that really starts is the one the map lights up from when it comes back.
    if (GameGloble::StartJourneyLevel(node.data)) startLevelOrder = order;
}

// Brings the page back to the bare root and trunk. The sequence is cancelled first because it
// works on the nodes and lists emptied here. Root and trunk belong to the page's template and
// stay. startLevelOrder stays as well, since UpdateLevelNodes clears the map before it reads that
// value.
void UIPage_Levels::ClearMap() {
    sequence_.Cancel();
    StopScroll();
    nodeClicks_.Clear();
    for (const auto& ref : lstLevels)
        if (UIItem_LevelNode* node = ref.Get()) node->GetNode()->Destroy();
    for (const auto& ref : lstTreeNodes)
        if (engine::Node* copy = ref.Get()) copy->Destroy();
    lstLevels.clear();
    lstTreeNodes.clear();
    lstNodes.clear();
    lstTreeNodesPics.clear();
    needLightingNodes.clear();
    needShowingPicNodes.clear();
    nowLevel = {};
}

// A theme that is over brings up the end dialog on top of the coming-soon view. One that is only
// marked isEnd, or no theme at all, gets that view alone.
void UIPage_Levels::UpdateAll() {
    const ThemeData* theme = JourneyUi::NowTheme();
    if (theme && !theme->isEnd && !theme->IsOver()) {
        UpdateLevelNodes();
        return;
    }
    if (theme && theme->IsOver())
        if (UIFrame::UISystem* ui = UIFrame::UISystem::Existing()) ui->ShowPanel<DlgJourneyEnd>();
    ShowComingSoon();
}

void UIPage_Levels::ShowComingSoon() {
    ClearMap();
    SetBackground(0);
    if (engine::Button* b = btnPlay.Get()) b->GetNode()->SetActive(false);
    SetShown(objBtnCongrats, false);
    SetShown(objComingSoon, true);
    if (UIItem_TreeNode* root = treeRoot.Get()) root->SetTheme(0);
    if (UIItem_TreeNode* trunk = treeTrunk.Get()) {
        trunk->SetTheme(0);
        for (size_t i = 0; i < trunk->lstPictures.size(); ++i) {
            UIItem_TreeNodePicture* slot = trunk->lstPictures[i].Get();
            if (!slot) continue;
            if (i == 0) {
                // Only hands over the sprite, hidden; PlayAnim on the next line copies it into the
                // animated picture and reveals it.
                slot->SetPicture(spComingSoon, false);
                slot->PlayAnim();
            } else {
                slot->SetNone();
            }
        }
    }
    const auto& option = Orvane::Toolkits::CloudConfig::themeOPTS();
    const bool coming = option.IsComing();
    SetShown(objDate, coming);
    if (engine::Text* label = txtDate.Get(); label && coming) label->text = option.openDate;
    // Without a node the target is 0, which puts the view at the foot of the tree.
    MoveToNode(nullptr, false);
}

// Builds the map from nothing in a fixed order: places first, then level nodes, then pictures,
// whose state depends on the current node, and last the tree's height, which the scrolling needs.
// Without a theme, root, trunk or content it stops with the map cleared.
void UIPage_Levels::UpdateLevelNodes() {
    ClearMap();
    SetShown(objComingSoon, false);
    JourneyRecord& record = JourneyUi::Record();
    const std::vector<JourneyRecord::Row> rows = record.GetNowJourneys();
    ThemeData* theme = record.nowTheme();
    UIItem_TreeNode* root = treeRoot.Get();
    UIItem_TreeNode* trunk = treeTrunk.Get();
    engine::Node* tree = content.Get();
    if (!theme || !root || !trunk || !tree) return;
    SetBackground(theme->themeType);
    root->SetTheme(theme->themeType);
    trunk->SetTheme(theme->themeType);

    // 1. Places and picture slots of the root and the first trunk piece.
    lstNodes = root->lstNodes;
    // Root, trunk, then the copies from low to high: row k goes to place k, so the order of this
    // list is the order of the climb.
    lstNodes.insert(lstNodes.end(), trunk->lstNodes.begin(), trunk->lstNodes.end());
    lstTreeNodesPics = trunk->lstPictures;

    // 2. Copies of the trunk piece above it, until every level has a place.
    const int rootPlaces = int(root->lstNodes.size());
    const int trunkPlaces = int(trunk->lstNodes.size());
    const int levels = int(rows.size());
    // With 3 root places, 5 trunk places and 20 levels this is (20 - 3 - 5) / 5 + 1 = 3 copies,
    // giving 23 places. The + 1 covers the remainder of the division; when it divides evenly, one
    // spare piece stands on top. A trunk without places gets no copies, as they could never hold a
    // level.
    const int copies =
        trunkPlaces > 0 ? std::max(0, (levels - rootPlaces - trunkPlaces) / trunkPlaces + 1) : 0;
    const float trunkHeight = PieceHeight(*trunk);
    const engine::Vec2 trunkAt = trunk->GetNode()->AnchoredPosition();
    for (int i = 1; i <= copies; ++i) {
        engine::Node* copy = engine::Template::Instantiate(trunkTemplate, tree);
        UIItem_TreeNode* piece = copy ? copy->GetComponent<UIItem_TreeNode>() : nullptr;
        if (!piece) {
            if (copy) copy->Destroy();
            engine::Log::Warning(
                fmt::format("[Journey] the trunk piece '{}' could not be built", trunkTemplate));
            // The places gathered so far are still used; levels beyond them get no node.
            break;
        }
        copy->SetName(fmt::format("Trunk_{}", i));
        // Copy 1 sits one trunk height above the trunk, copy 2 two heights, so the pieces join
        // without a gap.
        copy->SetAnchoredPosition({trunkAt.x, trunkAt.y + float(i) * trunkHeight});
        piece->SetTheme(theme->themeType);
        lstTreeNodes.push_back(copy->Ref());
        lstNodes.insert(lstNodes.end(), piece->lstNodes.begin(), piece->lstNodes.end());
        lstTreeNodesPics.insert(lstTreeNodesPics.end(), piece->lstPictures.begin(), piece->lstPictures.end());
    }

    // 3.–4. One node per level, on the next place.
    if (theme->IsOver()) startLevelOrder = 0;
    const int order = theme->nowLevelOrder;
    for (size_t k = 0; k < rows.size() && k < lstNodes.size(); ++k) {
        const JourneyRecord::Row& row = rows[k];
        engine::Node* place = lstNodes[k].Get();
        // A missing row or place leaves its spot empty and adds nothing to lstLevels, so an index
        // there need not equal k.
        if (!row || !place) continue;
        engine::Node* built = engine::Template::Instantiate(levelNodeTemplate, place);
        UIItem_LevelNode* node = built ? built->GetComponent<UIItem_LevelNode>() : nullptr;
        if (!node) {
            if (built) built->Destroy();
            engine::Log::Warning(
                fmt::format("[Journey] the level node '{}' could not be built", levelNodeTemplate));
            break;
        }
        const std::string name = fmt::format("Level_{}", row->OrderId);
        built->SetName(name);
        place->SetName(name);
        nodeClicks_ += node->onClick.Connect([this](UIItem_LevelNode& n) { OnLevelNodeClick(n); });
        lstLevels.push_back(node);
        // Without a start level the map shows the record as it stands. With startLevelOrder 4 and
        // the record now at 6, levels 1 to 3 are drawn finished, 4 and 5 are queued for lighting,
        // and 4 stands in as nowLevel until the sequence has ended.
        if (startLevelOrder <= 0) {
            const bool isNow = row->OrderId == order;
            node->SetData(row, row->OrderId < order, isNow);
            if (isNow) nowLevel = node;
        } else {
            node->SetData(row, row->OrderId < startLevelOrder, false);
            if (startLevelOrder <= row->OrderId && row->OrderId < order) needLightingNodes.push_back(node);
            if (row->OrderId == startLevelOrder) nowLevel = node;
        }
    }

    // 5. The theme's pictures: those the climb has passed show, the rest wait for it.
    for (const auto& ref : lstTreeNodesPics)
        if (UIItem_TreeNodePicture* slot = ref.Get()) slot->SetNone();
    // The highest node already climbed is the one before nowLevel. It stays null when the first
    // level is the current one, and then each picture waits.
    const engine::Node* reached = nullptr;
    if (UIItem_LevelNode* now = nowLevel.Get()) {
        for (size_t k = 1; k < lstLevels.size(); ++k)
            if (lstLevels[k].Get() == now)
                if (UIItem_LevelNode* before = lstLevels[k - 1].Get()) reached = before->GetNode();
    } else if (theme->allFinished && !lstLevels.empty()) {
        // A finished theme has climbed past its last node.
        if (UIItem_LevelNode* last = lstLevels.back().Get()) reached = last->GetNode();
    }
    const ThemesJourney& journey = ThemesJourneyConfig::Instance().GetTheme(theme->themeType);
    for (const InsetMap& picture : journey.insertMaps) {
        // Picture indexes count through the trunk's slots and on into the copies'. One beyond the
        // slots that were built is skipped, and its picture is not drawn.
        if (picture.index < 0 || size_t(picture.index) >= lstTreeNodesPics.size()) continue;
        UIItem_TreeNodePicture* slot = lstTreeNodesPics[size_t(picture.index)].Get();
        if (!slot) continue;
        // Compared by height and not by index, because nodes and pictures are separate lists that
        // share only the tree.
        const bool passed = reached && NodeHeight(*slot->GetNode()) < NodeHeight(*reached);
        slot->SetPicture(picture.sprite, passed);
        if (!passed) needShowingPicNodes.push_back(slot);
    }
    // Climbing order, so that the sequence reveals the lowest first.
    std::stable_sort(needShowingPicNodes.begin(), needShowingPicNodes.end(),
                     [this](const auto& a, const auto& b) {
                         return NodeHeight(*a->GetNode()) < NodeHeight(*b->GetNode());
                     });

    // 6. Date label and the tree's height.
    SetShown(objDate, !theme->isEnd);
    if (engine::Text* label = txtDate.Get()) label->text = theme->openDate;
    // Set before any scrolling starts, as MoveToNode clamps against this height. A last node at
    // 3000 makes the tree 3200 high.
    if (!lstLevels.empty())
        if (UIItem_LevelNode* last = lstLevels.back().Get()) {
            engine::Transform& box = tree->Layout();
            box.sizeDelta.y = NodeHeight(*last->GetNode()) + kTreeHeadroom;
        }

    // 7.
    if (needLightingNodes.empty())
        UpdateEnd(true);
    else
        sequence_ =
            GetWorld() ? GetWorld()->Timers().Start(*this, LightingSequence()) : engine::TimerHandle();
}

// Settles the buttons and, if asked, the view. Without a current level the play button gives way
// to the congratulations button, provided the map has levels, and the view centres on the last
// node but one, or on the only node there is.
void UIPage_Levels::UpdateEnd(bool needMove) {
    UIItem_LevelNode* now = nowLevel.Get();
    if (engine::Button* b = btnPlay.Get()) b->GetNode()->SetActive(now != nullptr);
    SetShown(objBtnCongrats, now == nullptr && !lstLevels.empty());
    if (!needMove) return;
    if (now) {
        now->SetIsNow(true);
        MoveToNode(now->GetNode(), false);
    } else if (lstLevels.size() >= 2) {
        MoveToNode(lstLevels[lstLevels.size() - 2]->GetNode(), false);
    } else if (!lstLevels.empty()) {
        MoveToNode(lstLevels.back()->GetNode(), false);
    }
}

void UIPage_Levels::MoveToNode(const engine::Node* node, bool moving) {
    engine::Node* tree = content.Get();
    if (!tree) return;
    // The tree's scale relative to its parent, which turns heights in the tree into scroll
    // distance.
    const float scale =
        tree->LossyScale().y / std::max(1e-6f, tree->Parent() ? tree->Parent()->LossyScale().y : 1.0f);
    const float view = ViewHeight();
    // Puts the node in the middle of the view: with a view of 1600 and a node at 2000 the target
    // is 800 - 2000 = -1200. A node at 500 would give 300, which the clamp brings back to 0.
    float target = node ? view * 0.5f - NodeHeight(*node) * scale : 0.0f;
    // Never past the top of the tree, where the view would only spring back.
    const float lowest = std::min(0.0f, view - tree->Size().y * scale);
    target = std::clamp(target, lowest, 0.0f);
    engine::World* world = GetWorld();
    if (target < 0.0f && moving && world && treeMoveSpeed > 0.0f) {
        const float offset = Offset();
        // A way of 1200 at a speed of 400 takes 3 seconds.
        double duration = std::abs(offset - target) / treeMoveSpeed;
        // A move that starts from the foot of the tree gets extra time, ten lighting steps' worth,
        // so it runs more slowly beside the nodes lighting up.
        if (offset >= -0.1f) duration += 10.0 * nodeFinishTime;
        // Has to come before the new tween is stored: it kills the old one, which would otherwise
        // pull the tree to another target.
        StopScroll();
        movingTweener =
            world->Tweens().MoveAnchoredY(*tree, target, float(duration)).SetEase(engine::Ease::OutQuad);
        scrollTarget_ = target;
        scrollEndsAt_ = world->Time() + duration;
        return;
    }
    StopScroll();
    tree->SetAnchoredPosition({tree->AnchoredPosition().x, target});
}

// Also forgets a paused move, so that a later ResumeScroll cannot drag the tree to an outdated
// target.
void UIPage_Levels::StopScroll() {
    movingTweener.Kill();
    scrollPaused_ = false;
    if (UIFrame::UIScrollRect* view = scroll.Get()) view->StopMovement();
}

// Kills the tween and keeps the time it had left. When no move is running nothing is marked as
// paused, and the matching ResumeScroll then does nothing.
void UIPage_Levels::PauseScroll() {
    engine::World* world = GetWorld();
    if (!movingTweener.IsActive() || !world) return;
    scrollLeft_ = std::max(0.0, scrollEndsAt_ - world->Time());
    movingTweener.Kill();
    scrollPaused_ = true;
}

void UIPage_Levels::ResumeScroll() {
    engine::World* world = GetWorld();
    engine::Node* tree = content.Get();
    if (!scrollPaused_ || !world || !tree) return;
    scrollPaused_ = false;
    // With no time left the tree is set straight on its target; otherwise a new tween covers the
    // remaining way in the remaining time.
    if (scrollLeft_ <= 0.0) {
        tree->SetAnchoredPosition({tree->AnchoredPosition().x, scrollTarget_});
        return;
    }
    movingTweener = world->Tweens()
                        .MoveAnchoredY(*tree, scrollTarget_, float(scrollLeft_))
                        .SetEase(engine::Ease::OutQuad);
    scrollEndsAt_ = world->Time() + scrollLeft_;
}

// Expects at least one node in needLightingNodes, which UpdateLevelNodes checks before starting
// it. startLevelOrder is reset at once, so that a rebuild from here on shows the record as it
// stands instead of lighting the same nodes again.
engine::Task UIPage_Levels::LightingSequence() {
    // 1.
    startLevelOrder = 0;
    BlockInput(true);
    if (engine::Button* b = btnPlay.Get()) b->GetNode()->SetActive(false);
    SetShown(objBtnCongrats, false);
    if (UIItem_LevelNode* first = needLightingNodes.front().Get()) MoveToNode(first->GetNode(), false);
    co_await engine::Wait(nodeFinishTime);

    // 2.
    const ThemeData* theme = JourneyUi::NowTheme();
    // A single node lights up with the map at rest. With several, the map climbs towards the next
    // level meanwhile, or towards the last node but one when the theme has no next level.
    if (needLightingNodes.size() > 1) {
        UIItem_LevelNode* next = theme ? LevelOfOrder(theme->nowLevelOrder) : nullptr;
        if (!next && lstLevels.size() >= 2) next = lstLevels[lstLevels.size() - 2].Get();
        if (next) MoveToNode(next->GetNode(), true);
    }

    // 3.
    const std::vector<engine::Ref<UIItem_LevelNode>> queued = needLightingNodes;
    for (const auto& ref : queued) {
        UIItem_LevelNode* node = ref.Get();
        if (!node) continue;
        node->SetIsFinish(true, false);
        UIItem_TreeNodePicture* picture =
            needShowingPicNodes.empty() ? nullptr : needShowingPicNodes.front().Get();
        // Only the lowest waiting picture is tested, as the list is sorted by height, and a node
        // reveals one picture at most. With nodes at 700 and 1000, a picture at 900 appears after
        // the second. The scroll rests meanwhile, so that the picture does not drift while it
        // grows.
        if (picture && NodeHeight(*picture->GetNode()) < NodeHeight(*node->GetNode())) {
            PauseScroll();
            co_await engine::Wait(nodeFinishTime);
            picture->PlayAnim();
            needShowingPicNodes.erase(needShowingPicNodes.begin());
            co_await engine::Wait(pictureAnimTime);
            ResumeScroll();
        } else {
            co_await engine::Wait(nodeFinishTime);
        }
    }

    // 4.
    engine::Ref<UIItem_LevelNode> rewardNode = queued.back();
    const auto& played = GameGloble::nowJourney;
    UIItem_LevelNode* node = rewardNode.Get();
    // A reward is due only if the last node lit is the level just played and its row carries one;
    // otherwise the sequence goes straight to its last step.
    if (!node || !node->data || !played || node->data->ID != played->ID || played->RewardType == 0) {
        co_await EndStep(false);
        co_return;
    }
    co_await HandOutReward(rewardNode);
}

// Takes a reference and not a pointer, because the node can be destroyed during the waits; it is
// resolved again after each of them. The caller has already checked that the node has data.
engine::Task UIPage_Levels::HandOutReward(engine::Ref<UIItem_LevelNode> ref) {
    UIItem_LevelNode* node = ref.Get();
    engine::World* world = GetWorld();
    UIFrame::UISystem* ui = UIFrame::UISystem::Existing();
    if (!node || !world) co_return;
    // A copy, so the reward can still be granted from it after the waits, whatever the node's data
    // then points to.
    const CsvData::TbJourney row = *node->data;

    // 5. The reward stirs.
    PauseScroll();
    if (node->nodeType == UIItem_LevelNode::NodeType::TreasureBox) {
        node->PlayTreasureBoxShake();
        co_await engine::Wait(kBoxShakeTime);
    } else {
        node->PlayBadgeHideAnim();
        world->Tweens().ShakePosition(*node->GetNode(), giftShakeTime,
                                      giftShakeStrength * engine::kCanvasUnitsPerWorldUnit, giftShakeVibrato,
                                      kShakeRandomness);
        co_await engine::Wait(giftShakeTime);
    }
    node = ref.Get();
    if (!node) co_return;

    // 6. The reward itself.
    UIFrame::UIDialog* dialog = nullptr;
    if (node->nodeType == UIItem_LevelNode::NodeType::TreasureBox) {
        // The props are the player's from here on, whatever becomes of the dialog.
        const auto box = ThemeJourney::GrantBox(row);
        Storage::Instance().Save();
        if (DlgOpenBox* open = box && ui ? ui->LoadUI<DlgOpenBox>() : nullptr) {
            open->SetData(*box);
            open->Show();
            dialog = open;
        }
    } else {
        DlgGetBadge* badge = ui ? ui->LoadUI<DlgGetBadge>() : nullptr;
        if (badge) {
            // The badge's target is moved onto the node before the dialog is shown and FlyOut
            // starts.
            badge->SetData(row.RewardId);
            if (engine::Node* target = badge->objTarget.Get())
                target->SetWorldPosition(node->GetNode()->WorldPosition());
            badge->Show();
            badge->FlyOut();
            dialog = badge;
        }
        ThemeJourney::GrantBadge(row);
        node->HideBadgeLook();
    }
    if (dialog) {
        // The flag is raised before the wait and cleared when the dialog hides, which lets the
        // WaitUntil below finish. Without a dialog the whole wait is skipped and the sequence goes
        // on.
        rewardDialogOpen_ = true;
        rewardDialog_ = dialog->onHide.Connect([this] {
            rewardDialogOpen_ = false;
            rewardDialog_.Disconnect();
        });
        co_await engine::WaitUntil{[this] { return !rewardDialogOpen_; }};
    }
    ResumeScroll();
    if (UIItem_LevelNode* n = ref.Get()) n->SetIsFinish(true, true);
    co_await EndStep(true);
}

engine::Task UIPage_Levels::EndStep(bool withReward) {
    if (withReward) co_await engine::Wait(kAfterRewardWait);
    const ThemeData* theme = JourneyUi::NowTheme();
    const int order = theme ? theme->nowLevelOrder : 0;
    // An order of 0, when there is no theme, or one beyond the last node leaves nowLevel empty,
    // which UpdateEnd takes as a finished map.
    nowLevel = order >= 1 && size_t(order) <= lstLevels.size() ? LevelOfOrder(order) : nullptr;
    if (UIItem_LevelNode* now = nowLevel.Get()) now->SetIsNow(true);
    co_await engine::Wait(nodeFinishTime);
    // Moves the view only when no level is left to play; otherwise the map stays where the climb
    // has brought it.
    UpdateEnd(!nowLevel);
    // Comes last, so that no touch reaches the map before nowLevel and the buttons are settled.
    BlockInput(false);
}

// UpdateLevelNodes cannot build a map without content, treeRoot and treeTrunk; the other links are
// tested where they are used, so a template may leave them out.
void UIPage_Levels::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UITabPage::LoadFields(f, context);
    context.Link(f, "content", content);
    context.Link(f, "scroll", scroll);
    context.Link(f, "treeRoot", treeRoot);
    context.Link(f, "treeTrunk", treeTrunk);
    engine::ReadField(f, "trunkTemplate", trunkTemplate);
    engine::ReadField(f, "levelNodeTemplate", levelNodeTemplate);
    context.Link(f, "btnPlay", btnPlay);
    context.Link(f, "objBtnCongrats", objBtnCongrats);
    context.Link(f, "objDate", objDate);
    context.Link(f, "txtDate", txtDate);
    engine::ReadField(f, "spComingSoon", spComingSoon);
    context.Link(f, "objComingSoon", objComingSoon);
    context.Link(f, "imgBackground", imgBackground);
    engine::ReadField(f, "spBackgrounds", spBackgrounds);
    engine::ReadField(f, "nodeFinishTime", nodeFinishTime);
    engine::ReadField(f, "pictureAnimTime", pictureAnimTime);
    engine::ReadField(f, "treeMoveSpeed", treeMoveSpeed);
    engine::ReadField(f, "giftShakeTime", giftShakeTime);
    engine::ReadField(f, "giftShakeStrength", giftShakeStrength);
    engine::ReadField(f, "giftShakeVibrato", giftShakeVibrato);
}

}  // namespace Tavrin
