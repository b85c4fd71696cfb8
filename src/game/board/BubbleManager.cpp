/*
 * Keeps at most one live overlay node per board cell, as children of this component's node, and
 * finds them again through a map of node references. Creating is idempotent while the overlay
 * lives, and removing a cell that has none does nothing.
 */
#include "game/board/BubbleManager.h"

#include <fmt/format.h>

#include "engine/Image.h"

namespace Tavrin {

void BubbleManager::HandleAwake() {
    if (!imgBubbleTemplate)
        if (engine::Node* found = GetNode()->FindChild("imgBubbleTemplate")) imgBubbleTemplate = found->Ref();
    if (imgBubbleTemplate) imgBubbleTemplate->SetActive(false);
}

engine::Node* BubbleManager::CreateBubble(int row, int col) {
    // Row 3, column 4 gives 304; keys stay distinct only while columns are below 100.
    const int key = Key(row, col);
    if (auto it = bubbleImages.find(key); it != bubbleImages.end()) {
        // An overlay already being destroyed counts as gone, so its entry is dropped and a new one
        // is made.
        if (engine::Node* existing = it->second.Get(); existing && !existing->IsDestroying()) return existing;
        bubbleImages.erase(it);
    }
    std::shared_ptr<engine::Node> copy;
    if (engine::Node* templ = imgBubbleTemplate.Get()) {
        copy = templ->Clone();
    } else {
        copy = engine::Node::Make();
        copy->AddComponent<engine::Image>()->raycastTarget = false;
    }
    copy->SetName(fmt::format("{}-{}", row, col));
    // The template was hidden at start, so its copy needs switching on.
    copy->SetActive(true);
    engine::Node* made = GetNode()->AddChild(std::move(copy));
    bubbleImages[key] = made->Ref();
    return made;
}

void BubbleManager::RemoveBubble(int row, int col) {
    auto it = bubbleImages.find(Key(row, col));
    if (it == bubbleImages.end()) return;
    if (engine::Node* n = it->second.Get()) n->Destroy();
    bubbleImages.erase(it);
}

void BubbleManager::RemoveAll() {
    for (auto& [key, ref] : bubbleImages)
        if (engine::Node* n = ref.Get()) n->Destroy();
    bubbleImages.clear();
}

}  // namespace Tavrin
