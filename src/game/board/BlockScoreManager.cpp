#include "game/board/BlockScoreManager.h"

#include <string>

#include "common/Extentions.h"
#include "game/core/Game.h"

namespace Tavrin {

namespace {

void Show(engine::NodeRef& ref, bool shown) {
    if (engine::Node* n = ref.Get()) n->SetActive(shown);
}

}  // namespace

void BlockScoreManager::HandleAwake() {
    engine::Node* node = GetNode();
    if (!objScore)
        if (engine::Node* found = node->FindDeep("objScore")) objScore = found->Ref();
    if (engine::Node* popup = objScore.Get()) {
        if (!goodObj)
            if (engine::Node* n = popup->FindDeep("goodObj")) goodObj = n->Ref();
        if (!coolObj)
            if (engine::Node* n = popup->FindDeep("coolObj")) coolObj = n->Ref();
        if (!excellentObj)
            if (engine::Node* n = popup->FindDeep("excellentObj")) excellentObj = n->Ref();
        if (!textScore)
            if (engine::Node* n = popup->FindDeep("textScore")) textScore = n->GetComponent<engine::Text>();
        if (!scoreAnimator) scoreAnimator = popup->GetComponent<engine::Animator>();
        popup->SetActive(false);
    }
}

void BlockScoreManager::AddScore(engine::Node& game, int scoreToAdd, engine::Vec2 pos,
                                 engine::Color blockColor, bool doAnimate, ScoreType scoreType) {
    if (!doAnimate) {
        Game::Instance().Model->AddNowScore(scoreToAdd);
        return;
    }
    if (engine::Node* popup = objScore.Get()) {
        popup->SetActive(true);
        popup->SetWorldPosition(pos);
    }
    Show(goodObj, scoreType == ScoreType::Good);
    Show(coolObj, scoreType == ScoreType::Cool);
    Show(excellentObj, scoreType == ScoreType::Excellent);
    if (engine::Text* text = textScore.Get()) {
        text->text = std::to_string(scoreToAdd);
        text->color = blockColor;
    }
    if (engine::Animator* anim = scoreAnimator.Get())
        anim->SetTrigger(scoreType != ScoreType::Null ? "ShowAnim" : "ShowAnimOnlyNum");
    // Owned by the game, not the popup: an earlier popup's hide must not drop this one's points.
    Extentions::DelayDoAction(game, kScoreDelay,
                              [scoreToAdd] { Game::Instance().Model->AddNowScore(scoreToAdd); });
    // The hide is the game's too: an old game's hide must not take away a new game's popup (a new game
    // hides the old popup as it begins).
    engine::NodeRef popup = objScore;
    Extentions::DelayDoAction(game, kHideDelay, [popup] {
        if (engine::Node* n = popup.Get()) n->SetActive(false);
    });
}

void BlockScoreManager::HidePopup() {
    if (engine::Node* popup = objScore.Get()) popup->SetActive(false);
}

}  // namespace Tavrin
